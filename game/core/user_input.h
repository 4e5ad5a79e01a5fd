#pragma once
// Turns the primary pointer into the run's gestures: tap, hold, release, tap
// on a world object, horizontal swipe, a joystick around the press point and
// a per-frame drag. Works only while the hub runs a game, and computes a
// gesture only when somebody listens to it.

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
}

namespace HC::Core {

class UserInput : public engine::Component {
  public:
    // A swipe moves more than this many pixels sideways...
    static constexpr float kSwipeDistance = 200.0f;
    // ...in less than this many seconds.
    static constexpr float kSwipeTime = 1.0f;

    // The first release of a run only arms the input.
    bool doubleFirstActivate = false;
    // Every release during a run hides the tutorial hints.
    bool HideTutorialOnClick = false;
    // 0: tap-on-object casts a ray; more: a sphere of this radius.
    float TapAutoTargetRadius = 0.0f;
    // Smoothing time of the joystick, seconds; 0 or less: none.
    float joystickDamping = 0.0f;
    // Viewport movement divided by this is the joystick deflection.
    float joystickSens = 100.0f;
    // The largest drag delta reported in one frame (viewport units).
    float DragMaximumMagnitude = 300.0f;
    // Layers tap-on-object can hit: all but "Ignore Raycast".
    uint32_t inputLayerMask = engine::Layers::Everything & ~engine::Layers::Bit(2);

    // true: to the right.
    engine::Event<bool> onSwipe;
    // World point of the tapped object.
    engine::Event<engine::Vector3> onTapPosition;
    engine::Event<> onTap;
    engine::Event<> onTapHold;
    engine::Event<> onTapRelease;
    // (pressed, deflection), every frame while anybody listens.
    engine::Event<bool, engine::Vector2> onJoystick;
    // (pressed, delta since the previous frame), every frame while anybody listens.
    engine::Event<bool, engine::Vector2> onDrag;

    // Not used by the gestures.
    engine::Vector3 inputDamp;
    engine::Vector3 stopDamp;
    // Screen pixels where the current press began.
    engine::Vector3 swipeLastInputPosition;
    // Viewport position of the press (joystick) or of the previous frame (drag).
    engine::Vector2 joystickLastInputPosition;
    bool activateInput = false;
    // Seconds since the scene loaded when the current press began.
    float touchTime = 0.0f;
    // While set, no drag is reported (rails, finish).
    bool lockControl = false;
    engine::Vector3 joystickDamped;
    engine::Vector3 joystickRef;

    void Update() override { ProcessInput(); }

    void ProcessInput();
    void Tap();
    void Hold();
    void TapRelease();
    void TapAtPosition();
    void Swipe();
    void Joystick();
    void HoverTouch();
    // Whether a user-interface element is under the pointer.
    bool isTouchHoverUI() const;
    // Empties every gesture callback but onTapHold and onTapRelease.
    void ClearAllEvents();

  private:
    // The world camera, while the camera manager is in the scene.
    static engine::Camera* MainCamera();
    static bool ViewportPointer(engine::Vector2& viewport);
};

}  // namespace HC::Core
