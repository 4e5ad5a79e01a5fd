/*
 * Keeps the bar above the runner turned to a fixed angle and inside the screen, and animates its
 * value, height and opacity. Update reapplies the stored angle, then LateUpdate slides the bar
 * sideways when an edge comes too close to the screen border.
 */
#include "game/gameplay/progress_bar.h"

#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/camera/camera_manager.h"
#include "game/core/headless.h"
#include "game/core/settings.h"

using engine::Tweens;

// Where the bar stands and how it turns is only ever seen: with nothing
// drawn, nothing reads it, and it rides along with the runner as its child.
void ProgressBar::Update() {
    if (HC::Core::NothingDraws()) return;
    transform()->SetLocalEulerAngles(camOffSet);
}

void ProgressBar::LateUpdate() {
    if (HC::Core::NothingDraws()) return;
    engine::Transform* parent = transform()->parent();
    CameraManager* cameras = CameraManager::instance;
    engine::Camera* camera = cameras ? cameras->mainCamera : nullptr;
    if (!parent || !camera || halfWidth <= 0.0f) return;
    const engine::Vector3 local = transform()->localPosition();
    // Local x is taken as 0 rather than read back, so the sideways shift starts from the parent's
    // centre line.
    const engine::Vector3 base = parent->TransformPoint(engine::Vector3(0.0f, local.y, local.z));
    const engine::Vector3 right = camera->transform()->right();
    const engine::Vector3 left = camera->WorldToScreenPoint(base - right * halfWidth);
    const engine::Vector3 rightEdge = camera->WorldToScreenPoint(base + right * halfWidth);
    // This width divides the shift below, so a bar of one pixel or less is rejected first.
    const float widthPixels = rightEdge.x - left.x;
    if (left.z <= 0.0f || widthPixels <= 1.0f) return;  // behind the camera
    const float margin = engine::Screen::width() * 0.02f;
    float shiftPixels = 0.0f;
    if (left.x < margin)
        shiftPixels = margin - left.x;
    else if (rightEdge.x > engine::Screen::width() - margin)
        shiftPixels = engine::Screen::width() - margin - rightEdge.x;
    // Converts pixels to world units by the bar's own scale. With halfWidth 1, a bar 200 pixels
    // wide and 15 pixels short of the margin moves by 15 * 2 / 200 = 0.15 units.
    const float shift = shiftPixels * (2.0f * halfWidth) / widthPixels;
    transform()->SetPosition(base + right * shift);
}

void ProgressBar::SetSliderSettings(float value) {
    // Without a camera the previous angle stays in use; Update keeps applying whichever is stored.
    if (CameraManager::instance && CameraManager::instance->userCamera)
        camOffSet = CameraManager::instance->userCamera->eulerOffset;
    transform()->SetLocalEulerAngles(camOffSet);
    if (slider) slider->SetValueWithoutNotify(value);
}

void ProgressBar::BarFade(float value) {
    if (canvasGroup) engine::UITweens::Fade(canvasGroup, value, 0.5f);
}

void ProgressBar::SliderAmount(float value) {
    if (!slider) return;
    engine::Slider* s = slider;
    // Listeners of the slider are not told about the intermediate values.
    Tweens::Float([s] { return s->value(); }, [s](float v) { s->SetValueWithoutNotify(v); }, value,
                  0.1f)
        .SetEase(engine::Ease::Linear)
        .SetTarget(s);
}

void ProgressBar::MoveUpSlider(float value) {
    const HC::Core::Settings* s = HC::Core::Settings::GetSettings();
    float time = (s ? s->blendShapeTime : 0.0f) + 0.3f;
    // LateUpdate starts from the current local y, so it follows this rise. A blendShapeTime of 0.5
    // gives 0.8 seconds.
    Tweens::LocalMoveY(transform(), value, time).SetEase(engine::Ease::InOutSine);
}

void ProgressBar::SetText(const std::string& text) {
    if (textBodyType) textBodyType->SetText(text);
}
