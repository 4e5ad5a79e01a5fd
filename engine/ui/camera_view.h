#pragma once
// A camera's view inside the interface: the camera draws into a render
// texture sized to the element's pixels (times `supersample`, for smooth
// edges), and the element shows that texture like an image, in its place
// among the other elements. Headless, where nothing is drawn, no render
// texture is made.

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/image.h"

namespace engine {

class CameraView : public Image {
  public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<CameraView>(*this);
    }

    Camera* camera() const { return camera_.get(); }
    void SetCamera(Camera* camera) { camera_ = Ref<Camera>(camera); }
    float supersample = 2.0f;
    // The longest side of the render texture, in pixels.
    int maxSize = 1024;

    const std::shared_ptr<RenderTexture>& target() const { return target_; }
    // Sizes the render texture to the element and gives it to the camera.
    void LateUpdate() override;

  private:
    Ref<Camera> camera_;
    std::shared_ptr<RenderTexture> target_;
};

}  // namespace engine
