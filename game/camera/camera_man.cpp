/*
 * Steps a pan and a zoom by frame time and hands shakes and resets to the tween engine. The pan
 * and the zoom each keep two values: a raw offset that input pushes up to a limit, and a smoothed
 * one that chases it and is what reaches the camera. UpdateCamera and ZoomCamera therefore advance
 * one step per call and suit one call a frame.
 */
#include "game/camera/camera_man.h"

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"

namespace HC::Core::Helpers {

using engine::Vector3;

void CameraMan::Awake() {
    instance = this;
    mainCamera = GetComponent<engine::Camera>();
}

// The statics are cleared only while they still point here, so an instance that woke later keeps
// its registration.
void CameraMan::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (mainCamera == GetComponent<engine::Camera>()) mainCamera = nullptr;
}

void CameraMan::UpdateCamera(Vector3 moveDirection, Vector3 currentPosition,
                             float offsetMagnitude) {
    engine::Transform* rig = transform();
    // A shake or reset writes the same position, so panning stands aside instead of overwriting
    // it.
    if (engine::Tweens::IsTweening(rig)) return;
    const float dt = engine::Time::deltaTime();
    // With dt 0.02, a direction of x = 10 adds 10 * 0.02 * 0.5 = 0.1 units along the rig's right.
    cameraOffset += (rig->up() * moveDirection.y + rig->right() * moveDirection.x) * dt * 0.5f;
    cameraOffset = Vector3::ClampMagnitude(cameraOffset, offsetMagnitude);
    cameraDamp = Vector3::SmoothDamp(cameraDamp, cameraOffset, cameraRefDamp, 0.1f, dt);
    rig->SetLocalPosition(currentPosition + cameraDamp);
}

void CameraMan::ShakeCamera(float strength, float duration, int vibrato) {
    engine::Tweens::ShakePosition(transform(), duration, strength, vibrato, 90.0f, false, true);
}

void CameraMan::ZoomCamera(float currentZoom, float speed, float maxZoom, bool orthographic) {
    const float dt = engine::Time::deltaTime();
    // A negative speed zooms back out, down to 0. With currentZoom 60 and maxZoom 20 the value
    // settles at 40.
    zoomOffset = engine::Mathf::Clamp(zoomOffset + dt * speed, 0.0f, maxZoom);
    smoothOffset = engine::Mathf::SmoothDamp(smoothOffset, zoomOffset, dampOffset, 0.1f, dt);
    if (!mainCamera) return;
    if (orthographic)
        mainCamera->orthographicSize = currentZoom - smoothOffset;
    else
        mainCamera->fieldOfView = currentZoom - smoothOffset;
}

void CameraMan::ResetZoom(float zoom, bool orthographic) {
    engine::Camera* camera = mainCamera;
    if (!camera) return;
    // Ends an earlier zoom tween, which is found by the camera set as its target below.
    engine::Tweens::Kill(camera);
    zoomOffset = smoothOffset = 0.0f;
    if (orthographic)
        engine::Tweens::Float([camera] { return camera->orthographicSize; },
                              [camera](float v) { camera->orthographicSize = v; }, zoom, 0.5f)
            .SetTarget(camera);
    else
        engine::Tweens::Float([camera] { return camera->fieldOfView; },
                              [camera](float v) { camera->fieldOfView = v; }, zoom, 0.5f)
            .SetTarget(camera);
}

void CameraMan::ResetCamera(Vector3 currentPosition) {
    // Two tweens would fight over the position. With the offsets zeroed as well, panning resumes
    // from currentPosition without a jump.
    engine::Tweens::Kill(transform());
    cameraOffset = cameraDamp = Vector3::zero();
    engine::Tweens::LocalMove(transform(), currentPosition, 0.5f);
}

}  // namespace HC::Core::Helpers
