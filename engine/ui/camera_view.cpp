/*
 * Each late update fits a render texture to the element's on-screen rectangle, replaces it only
 * when the pixel size changes, and hands it to the camera again, so a newly set camera gets the
 * existing texture.
 */
#include "engine/ui/camera_view.h"

#include <algorithm>
#include <cmath>

#include "engine/render/graphics.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void CameraView::LateUpdate() {
    Camera* cam = camera_.get();
    if (!cam || !Graphics::initialized() || Graphics::backend() == GraphicsBackend::Headless)
        return;
    Rect area = rectTransform()->screenRect();
    float scale = supersample;
    float longest = std::max(area.width, area.height) * scale;
    // Shrinks both sides alike: a 1024x512 area at supersample 2 and maxSize 1024 gives 1024x512.
    if (longest > maxSize) scale *= maxSize / longest;
    int w = std::max(1, static_cast<int>(std::ceil(area.width * scale)));
    int h = std::max(1, static_cast<int>(std::ceil(area.height * scale)));
    if (!target_ || target_->width() != w || target_->height() != h) {
        if (target_) target_->Release();
        target_ = std::make_shared<RenderTexture>(w, h, 24);
        SetSprite(Texture::Of(target_));
    }
    cam->targetTexture = target_;
}

}  // namespace engine
