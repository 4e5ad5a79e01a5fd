#pragma once
// Pictures of 3-D things for the interface: RealtimeCapture renders its
// (normally inactive) capture camera from a given pose into a new texture,
// for example an icon of a shop item; CaptureTool::RenderTextureToTexture2D
// copies a render texture's pixels into a CPU texture.

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

class CaptureTool : public engine::Component {
  public:
    // A new texture of the render texture's size with its pixels (blank when
    // nothing can be read, headless). Leaves the render texture active.
    static std::shared_ptr<engine::Texture> RenderTextureToTexture2D(
        const std::shared_ptr<engine::RenderTexture>& renderTexture);
};

class RealtimeCapture : public engine::Component {
  public:
    static inline RealtimeCapture* instance = nullptr;
    engine::Camera* captureCamera = nullptr;

    void Awake() override { instance = this; }
    void OnDestroy() override;

    // What the capture camera sees from this pose, as a new width × height texture.
    std::shared_ptr<engine::Texture> CaptureTexture(engine::Vector3 cameraPosition,
                                                    engine::Quaternion cameraRotation, int height,
                                                    int width);
};
