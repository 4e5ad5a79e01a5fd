/*
 * Runs the full-screen black fade and what waits on it, and tells the end screens whether a shown
 * module still holds their done control. FadeOnStart, FadeInAndOut and Restart go through FadeTo,
 * which takes the next step as a completion callback. Without a fade graphic that callback runs at
 * once, so a restart still happens.
 */
#include "game/ui/ui_manager.h"

#include "engine/core/time.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/time_manager.h"
#include "game/core/user.h"

bool UIManager::DoneHeld() const {
    for (const UIScreen* m : modules)
        if (m && m->gameObject()->activeSelf() && m->holdsDone()) return true;
    return false;
}

void UIManager::FadeTo(float alpha, float duration, float delay, std::function<void()> onComplete) {
    FadeTo(alpha, duration, delay, false, std::move(onComplete));
}

void UIManager::FadeTo(float alpha, float duration, float delay, bool unscaled,
                       std::function<void()> onComplete) {
    engine::Graphic* fade = cameraBlackFade;
    if (!fade) {
        if (onComplete) onComplete();
        return;
    }
    fade->gameObject()->SetActive(true);
    auto tween = engine::UITweens::Fade(fade, alpha, duration).SetDelay(delay).SetUpdate(unscaled);
    if (onComplete) tween.OnComplete([onComplete] { onComplete(); });
}

void UIManager::FadeOnStart() {
    // FadeTo sets only the target alpha, so the opaque start has to be put in place first.
    if (cameraBlackFade) cameraBlackFade->SetColor(engine::Color::black());
    FadeTo(0.0f, 0.2f, 0.5f, nullptr);
}

void UIManager::FadeInAndOut(float duration, float delay, std::function<void()> onClear) {
    engine::Ref<UIManager> self(this);
    // The way back starts when the screen is fully black. A duration of 0.5 and a delay of 1 clear
    // it after 2 seconds.
    FadeTo(1.0f, duration, 0.0f, [self, duration, delay, onClear] {
        if (UIManager* m = self.get()) m->FadeTo(0.0f, duration, delay, onClear);
    });
}

// In unscaled time, so that a restart from the pause screen (game time
// stopped) fades too; the next scene starts with game time running.
void UIManager::Restart(float delay) {
    FadeTo(1.0f, 0.2f, delay, true, [] {
        HC::Core::TimeManager::SetTimescale(1.0f);
        if (auto* user = HC::Core::User::instance) user->Restart();
    });
}

void UIManager::ContinuousHaptic(float delay, const std::function<void()>& onHaptic) {
    // The timer is static, so callers share it, and time left over is dropped: with steps of 0.02
    // and a delay of 0.05, the third call (0.06) pulses and counting restarts from 0.
    hapticCurrentTime += engine::Time::fixedDeltaTime();
    if (hapticCurrentTime > delay) {
        engine::Haptics::Light();
        if (onHaptic) onHaptic();
        hapticCurrentTime = 0.0f;
    }
}
