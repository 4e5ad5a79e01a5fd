#include "game/gameplay/progress_bar.h"

#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/camera/camera_manager.h"
#include "game/core/settings.h"

using engine::Tweens;

void ProgressBar::Update() {
    transform()->SetLocalEulerAngles(camOffSet);
}

void ProgressBar::SetSliderSettings(float value) {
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
    Tweens::Float([s] { return s->value(); }, [s](float v) { s->SetValueWithoutNotify(v); }, value,
                  0.1f)
        .SetEase(engine::Ease::Linear)
        .SetTarget(s);
}

void ProgressBar::MoveUpSlider(float value) {
    const HC::Core::Settings* s = HC::Core::Settings::GetSettings();
    float time = (s ? s->blendShapeTime : 0.0f) + 0.3f;
    Tweens::LocalMoveY(transform(), value, time).SetEase(engine::Ease::InOutSine);
}

void ProgressBar::SetText(const std::string& text) {
    if (textBodyType) textBodyType->SetText(text);
}
