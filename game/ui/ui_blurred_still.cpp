/*
 * Takes a one-off picture of what the main camera sees, scaled down and blurred, and puts it on a
 * full-screen image at the bottom of a screen's children. Each enable runs a new capture, which
 * reuses the same render target and texture, and the image is shown only once the whole capture
 * has succeeded.
 */
#include "game/ui/ui_blurred_still.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/effects/parallel_gaussian_blur.h"

UIBlurredStill* UIBlurredStill::AddTo(engine::Transform& screen) {
    engine::GameObject* go = engine::GameObject::Create("Blurred Still", &screen);
    go->AddComponent<engine::RectTransform>()->Stretch();
    go->transform().SetAsFirstSibling();
    auto* still = go->AddComponent<UIBlurredStill>();
    still->image = go->AddComponent<engine::Image>();
    still->image->SetRaycastTarget(false);
    still->image->SetEnabled(false);
    return still;
}

void UIBlurredStill::OnEnable() {
    Capture();
}

bool UIBlurredStill::Capture() {
    if (!image) return false;
    // Hidden before the checks, so a capture that gives up early never leaves the picture from an
    // earlier opening on view.
    image->SetEnabled(false);
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !engine::Graphics::initialized() ||
        engine::Graphics::backend() == engine::GraphicsBackend::Headless)
        return false;
    const int w = std::max(1, engine::Screen::width()), h = std::max(1, engine::Screen::height());
    // Shrinks only: 1920x1080 gives a scale of 0.267 and a 512x288 target, while a 400x300 screen
    // keeps its size.
    const float scale = std::min(1.0f, static_cast<float>(kLongSide) / std::max(w, h));
    const int tw = std::max(1, static_cast<int>(std::lround(w * scale)));
    const int th = std::max(1, static_cast<int>(std::lround(h * scale)));
    if (!target_)
        target_ = std::make_shared<engine::RenderTexture>(tw, th);
    else if (target_->width() != tw || target_->height() != th)
        target_->Resize(tw, th);
    // The camera draws into the small target once, as it would to the screen.
    std::shared_ptr<engine::RenderTexture> previous = camera->targetTexture;
    camera->targetTexture = target_;
    engine::Graphics::RenderCamera(*camera);
    // Put back before the read, so a failed ReadBack cannot leave the camera drawing into the
    // small target.
    camera->targetTexture = previous;
    if (!texture_) texture_ = std::make_shared<engine::Texture>();
    if (!target_->ReadBack(*texture_)) return false;
    HC::Core::ParallelGaussianBlur::GaussianBlur(*texture_, sigma);
    image->SetSprite(texture_);
    image->SetColor(engine::Color::white());
    image->SetEnabled(true);
    return true;
}
