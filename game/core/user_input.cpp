/*
 * Polls the pointer once per frame and passes it to one method per gesture, each of which raises
 * its own event. ProcessInput is the gate: it checks the hub's run flag, the optional arming
 * release and whether an event has listeners. Taps and swipes work in screen pixels, while the
 * joystick and the drag convert the pointer to viewport coordinates through the world camera.
 * Those two also share joystickLastInputPosition, which the joystick leaves at the press point and
 * the drag moves on every held frame.
 */
#include "game/core/user_input.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "game/camera/camera_manager.h"
#include "game/core/user.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_tutorial.h"

namespace HC::Core {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

void UserInput::ProcessInput() {
    // Checked once per frame: if a listener ends the run, the gestures after it in this frame are
    // still processed.
    if (!User::instance || !User::instance->gameIsRunning()) return;
    if (doubleFirstActivate && !activateInput) {
        if (Input::GetPointerUp()) activateInput = true;
        // Also returns on the arming release itself, so that release raises no gesture and hides
        // no tutorial.
        return;
    }
    if (HideTutorialOnClick && Input::GetPointerUp()) {
        if (auto* tutorial = UIManager::GetModule<UITutorial>()) tutorial->HideAll();
    }
    if (!onTapPosition.empty()) TapAtPosition();
    if (!onTap.empty()) Tap();
    if (!onTapHold.empty()) Hold();
    if (!onTapRelease.empty()) TapRelease();
    if (!onSwipe.empty()) Swipe();
    if (!onJoystick.empty()) Joystick();
    if (!onDrag.empty()) HoverTouch();
}

void UserInput::Tap() {
    if (Input::GetPointerDown()) onTap();
}

void UserInput::Hold() {
    if (Input::GetPointer()) onTapHold();
}

void UserInput::TapRelease() {
    if (Input::GetPointerUp()) onTapRelease();
}

void UserInput::TapAtPosition() {
    // Acts on the press, not the release, and leaves presses on interface elements to the
    // interface.
    if (!Input::GetPointerDown() || isTouchHoverUI()) return;
    engine::Camera* camera = MainCamera();
    if (!camera) return;
    engine::Ray ray = camera->ScreenPointToRay(Vector3(Input::pointerPosition()));
    engine::RaycastHit hit;
    // The sphere forgives a near miss: with a radius of 0.5, an object up to half a unit beside
    // the pointer's ray is still hit.
    bool found = TapAutoTargetRadius == 0.0f
                     ? engine::Physics::Raycast(ray, hit, INFINITY, inputLayerMask)
                     : engine::Physics::SphereCast(ray.origin, TapAutoTargetRadius, ray.direction,
                                                   hit, INFINITY, inputLayerMask);
    if (found) onTapPosition(hit.point);
}

// Remembers where and when the press began and decides only on release. A press at x 300 released
// at x 520 after 0.4 s passes 300 + 200 and reports a swipe to the right; a release at x 480
// reports nothing. Vertical movement is ignored.
void UserInput::Swipe() {
    Vector2 pointer = Input::pointerPosition();
    if (Input::GetPointerDown()) {
        swipeLastInputPosition = Vector3(pointer);
        touchTime = static_cast<float>(engine::Time::timeSinceLevelLoad());
    }
    if (!Input::GetPointerUp()) return;
    float held = static_cast<float>(engine::Time::timeSinceLevelLoad()) - touchTime;
    if (held >= kSwipeTime) return;
    if (pointer.x > swipeLastInputPosition.x + kSwipeDistance) onSwipe(true);
    if (pointer.x < swipeLastInputPosition.x - kSwipeDistance) onSwipe(false);
}

// Measures the pointer's offset from the press point, divides it by joystickSens and limits the
// length to 1. With a joystickSens of 0.1, a move of 0.05 gives a deflection of 0.5, and a move of
// 0.2 gives 1 instead of 2.
void UserInput::Joystick() {
    Vector2 viewport;
    if (!ViewportPointer(viewport)) return;
    const float dt = engine::Time::deltaTime();
    if (Input::GetPointerDown()) joystickLastInputPosition = viewport;
    if (Input::GetPointer()) {
        Vector3 deflection = Vector3::ClampMagnitude(
            Vector3((viewport - joystickLastInputPosition) / joystickSens), 1.0f);
        if (joystickDamping > 0.0f) {
            // SmoothDamp keeps its velocity in joystickRef between frames, so the field must
            // persist and not be used for anything else.
            joystickDamped =
                Vector3::SmoothDamp(joystickDamped, deflection, joystickRef, joystickDamping, dt);
            onJoystick(true, Vector2(joystickDamped));
        } else {
            onJoystick(true, Vector2(deflection));
        }
        return;
    }
    // After release the damped stick glides back, so listeners can receive pressed = false
    // together with a deflection that is not yet zero.
    if (joystickDamping > 0.0f) {
        joystickDamped =
            Vector3::SmoothDamp(joystickDamped, Vector3::zero(), joystickRef, joystickDamping, dt);
        onJoystick(false, Vector2(joystickDamped));
        // SmoothDamp only approaches zero; the snap removes the remainder, after the current value
        // has been reported.
        if (joystickDamped.magnitude() < 0.01f) joystickDamped = Vector3::zero();
    } else {
        onJoystick(false, Vector2::zero());
    }
}

void UserInput::HoverTouch() {
    if (lockControl) return;
    Vector2 viewport;
    if (!ViewportPointer(viewport)) return;
    // Starts the drag at the press point, so the first delta is zero and not the distance from the
    // previous touch.
    if (Input::GetPointerDown()) joystickLastInputPosition = viewport;
    if (Input::GetPointer()) {
        Vector3 delta = Vector3::ClampMagnitude(Vector3(viewport - joystickLastInputPosition),
                                                DragMaximumMagnitude);
        onDrag(true, Vector2(delta));
        // Moving the reference each frame makes the next delta cover one frame only, unlike the
        // joystick's offset from the press.
        joystickLastInputPosition = viewport;
    } else {
        onDrag(false, Vector2::zero());
    }
}

bool UserInput::isTouchHoverUI() const {
    return engine::EventSystem::IsPointerOverUI(Input::pointerPosition());
}

void UserInput::ClearAllEvents() {
    onSwipe.Clear();
    onTapPosition.Clear();
    onTap.Clear();
    onJoystick.Clear();
    onDrag.Clear();
}

engine::Camera* UserInput::MainCamera() {
    // The camera manager owns the world camera; without it there is no view
    // to convert the pointer through. A rig that names no camera uses the
    // scene's main one.
    CameraManager* rig = CameraManager::instance;
    if (!rig) return nullptr;
    return rig->mainCamera ? rig->mainCamera : engine::Camera::main();
}

// On false, viewport is left unwritten, so callers must return without using it. Viewport
// coordinates make the gestures independent of the screen's resolution.
bool UserInput::ViewportPointer(Vector2& viewport) {
    engine::Camera* camera = MainCamera();
    if (!camera) return false;
    viewport = Vector2(camera->ScreenToViewportPoint(Vector3(Input::pointerPosition())));
    return true;
}

}  // namespace HC::Core
