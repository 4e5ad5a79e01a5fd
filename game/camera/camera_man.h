#pragma once
// A small helper on a camera for panning by a drag, shaking and zooming it.
// The run does not use it; it suits free-look views such as previews.

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
}

namespace HC::Core::Helpers {

class CameraMan : public engine::Component {
  public:
    static inline CameraMan* instance = nullptr;
    // The camera on the same object.
    static inline engine::Camera* mainCamera = nullptr;

    engine::Vector3 cameraOffset;
    engine::Vector3 cameraDamp;
    // Velocity state of the pan smoothing.
    engine::Vector3 cameraRefDamp;
    float zoomOffset = 0.0f;
    float smoothOffset = 0.0f;
    // Velocity state of the zoom smoothing.
    float dampOffset = 0.0f;

    void Awake() override;
    void OnDestroy() override;

    // Pans by a drag direction, within offsetMagnitude of currentPosition;
    // waits while a tween moves the rig.
    void UpdateCamera(engine::Vector3 moveDirection, engine::Vector3 currentPosition,
                      float offsetMagnitude);
    void ShakeCamera(float strength, float duration, int vibrato);
    // Zooms in by speed per second, at most maxZoom below currentZoom.
    void ZoomCamera(float currentZoom, float speed, float maxZoom, bool orthographic);
    void ResetZoom(float zoom, bool orthographic);
    void ResetCamera(engine::Vector3 currentPosition);
};

}  // namespace HC::Core::Helpers
