#pragma once
// Pointer events of the user interface and the interfaces that receive them.
//
// A component takes an event by deriving from the handler interface (after
// its Component base). The event system sends presses and clicks to the
// nearest object, from the one under the pointer upwards, that handles
// them, and drags to the nearest one that handles drags, so a scroll area
// under a button still scrolls. Every enabled handler on that object hears it.

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

struct PointerEventData {
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 delta;          // movement since the previous frame
    Vector2 pressPosition;  // where the press began
    bool dragging = false;
    bool eligibleForClick = false;
    // A handler of the press may clear it to start dragging at once (sliders).
    bool useDragThreshold = true;
    GameObject* pointerEnter = nullptr;  // the topmost element under the pointer
    GameObject* pointerPress = nullptr;  // the object that took the press
    GameObject* pointerDrag = nullptr;   // the object that takes drags
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// Base of the engine's widgets; also a convenient base for the game's own
// user-interface components.
class UIBehaviour : public Component {
  public:
    class RectTransform* rectTransform() const;
};

}  // namespace engine
