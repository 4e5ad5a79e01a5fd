/*
 * Carries a skin's progress from a stored fraction to 1 and raises onProgressComplete once it gets
 * there. InitializeProgress sets the starting value and allows a new report, ProgressNext adds a
 * step and animates the displays towards the sum, and CheckComplete runs as each animation ends.
 * The value itself jumps ahead at once; only the display lags behind.
 */
#include "game/meta/progress/ui_skin_progress.h"

#include <cmath>
#include <string>

#include "engine/core/runtime.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/texture.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/audio_handler.h"
#include "game/ui/ui_manager.h"

// Nothing here runs every frame, so the frame need not visit it.
[[maybe_unused]] static const bool kQuietUISkinProgress =
    engine::Runtime::DeclareQuiet(typeid(UISkinProgress));

// Rounds to the nearest whole percent, so 0.996 reads "100%", and does not cap: 1.1 reads "110%".
std::string UISkinProgress::PercentText(float value) {
    return std::to_string(static_cast<int>(std::lround(value * 100.0f))) + "%";
}

void UISkinProgress::ShowPercent(float value) {
    if (itemProgress) itemProgress->SetText(PercentText(value));
}

void UISkinProgress::InitializeProgress(std::optional<float> startProgress,
                                        std::optional<float> progressPerMove, HC::Core::ISkin* skin,
                                        float skinScale) {
    float p = startProgress ? *startProgress : engine::PlayerPrefs::GetFloat(kKey, 0.0f);
    if (progressPerMove) progressValue = *progressPerMove;
    itemProgressValue = p;
    // An animation left from an earlier step would otherwise go on overwriting the value set here.
    if (itemFill) {
        engine::Tweens::Kill(itemFill);
        itemFill->SetFillAmount(p);
    }
    if (itemSliderFill) {
        engine::Tweens::Kill(itemSliderFill);
        itemSliderFill->SetValue(p);
    }
    if (skin && itemIcon) {
        if (auto texture = skin->GetAdditionalData<std::shared_ptr<engine::Texture>>(0))
            itemIcon->SetSprite(texture, {0, 0, 1, 1});
        itemIcon->transform()->SetLocalScale(engine::Vector3::one() * skinScale);
    }
    currentSkin = skin;
    reported_ = false;
    ShowPercent(p);
}

void UISkinProgress::ProgressNext(float time, bool speedBased) {
    itemProgressValue += progressValue;
    auto tick = [this](float shown) {
        ShowPercent(shown);
        UIManager::ContinuousHaptic(0.1f, [] {
            if (auto* audio = HC::Core::AudioHandler::instance) audio->PlayClip("UI_skin_progress");
        });
    };
    engine::Ref<UISkinProgress> self(this);
    auto complete = [self] {
        if (UISkinProgress* s = self.get()) s->CheckComplete();
    };
    // When speed based, `time` is a rate: 0.4 to 0.6 at 0.5 per second lasts 0.4 s. The small
    // floor avoids dividing by zero.
    auto duration = [&](float from) {
        return speedBased ? std::fabs(itemProgressValue - from) / std::max(time, 1e-4f) : time;
    };
    if (itemFill) {
        engine::Image* fill = itemFill;
        engine::UITweens::FillAmount(fill, itemProgressValue, duration(fill->fillAmount()))
            .SetEase(engine::Ease::Linear)
            .OnUpdate([fill, tick] { tick(fill->fillAmount()); })
            .OnComplete(complete);
    }
    if (itemSliderFill) {
        engine::Slider* bar = itemSliderFill;
        engine::UITweens::Value(bar, itemProgressValue, duration(bar->value()))
            .SetEase(engine::Ease::Linear)
            .OnUpdate([bar, tick] { tick(bar->value()); })
            .OnComplete(complete);
    }
    // With no animation to end, the check runs now. The save below then stores whatever a handler
    // has left in itemProgressValue, such as a restart.
    if (!itemFill && !itemSliderFill) complete();
    engine::PlayerPrefs::SetFloat(kKey, itemProgressValue);
}

void UISkinProgress::CheckComplete() {
    // Repeated float steps may add up to slightly under 1, hence the tolerance.
    if (reported_ || itemProgressValue < 1.0f - 1e-4f) return;
    // Set before the event, so a handler that calls InitializeProgress leaves the flag cleared for
    // the next skin.
    reported_ = true;
    onProgressComplete(currentSkin);
}
