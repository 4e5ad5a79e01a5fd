#pragma once
// The event system: reads the primary pointer once a frame (in the input
// phase, after the input backend) and sends presses, releases, clicks and
// drags to the user interface.
//
// The target is the topmost graphic under the pointer that takes raycasts
// (raycastTarget set, no canvas group above it with blocksRaycasts off,
// inside any clipping scroll area or mask). A press goes to the nearest
// object upwards that handles presses (or else clicks); a click follows when
// the pointer is released over the same object. Drags go to the nearest
// object upwards that handles drags and begin once the pointer has moved
// dragThreshold pixels; when that is another object than the pressed one,
// the press is released and no click follows.

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class EventSystem {
  public:
    // Every element under a screen point, topmost first.
    static std::vector<GameObject*> RaycastAll(Vector2 screenPos);
    // Whether any element is under the pointer now.
    static bool IsPointerOverUI();
    static bool IsPointerOverUI(Vector2 screenPos);

    static float dragThreshold();
    static void SetDragThreshold(float pixels);

    static bool enabled();
    // While disabled, the pointer reaches no widget.
    static void SetEnabled(bool on);

    // The object holding the current press and the one being dragged, if any.
    static GameObject* pressedObject();
    static GameObject* draggedObject();
    static bool isDragging();

    // One step: read the pointer and send the events. The input-phase hook
    // calls it; tests may too.
    static void Process();
    // Forgets a press in progress (no events are sent).
    static void Reset();
};

}  // namespace engine
