/*
 * Keeps the engine's time scale and fixed step in line with a static flag and a static tween
 * handle. Both PlaySlowmotion overloads go through BeginSlowmotion, which completes the old tween,
 * then StartSlowmotionTween, and set the curve last on the stored handle. SetTimescale skips the
 * easing and writes the scale directly. On either path the old tween is completed before the final
 * scale is written, because completing it writes the scale too.
 */
#include "game/core/time_manager.h"

#include "engine/core/time.h"
#include "engine/tween/tweens.h"

namespace HC::Core {

void TimeManager::OnDestroy() {
    // A newer instance may already have registered itself, so only the registered one clears the
    // pointer.
    if (instance == this) instance = nullptr;
}

void TimeManager::Announce(float timeScale) {
    if (instance) instance->onTimeScaleChanged(timeScale);
}

void TimeManager::SetTimescale(float timeScale) {
    previousTimeScale = timeScale;
    if (isTimeScaleChanged) {
        // Completing runs the tween's completion: fixed step back to normal.
        SlowmotionTween.Kill(true);
        SlowmotionTween = engine::Tween();
    }
    isTimeScaleChanged = timeScale != 1.0f;
    // Must follow the kill, which jumps to the old tween's end value: with a slow motion to 0.3
    // running, SetTimescale(1) passes through 0.3 and ends at 1.
    engine::Time::SetTimeScale(timeScale);
    Announce(timeScale);
}

bool TimeManager::BeginSlowmotion(float endValue, float duration) {
    previousTimeScale = endValue;
    engine::Time::SetTimeScale(1.0f);
    engine::Time::SetFixedDeltaTime(kNormalFixedStep);
    isTimeScaleChanged = true;
    Announce(endValue);
    SlowmotionTween.Kill(true);
    SlowmotionTween = engine::Tween();
    // With duration 0 no tween is created, so the caller's onComplete does not run.
    if (duration == 0.0f) {
        engine::Time::SetTimeScale(endValue);
        return false;
    }
    return true;
}

void TimeManager::StartSlowmotionTween(float endValue, float duration,
                                       std::function<void()> onComplete) {
    // Must come after BeginSlowmotion, since completing the old tween sets the step back to 0.02.
    engine::Time::SetFixedDeltaTime(kSlowmotionFixedStep);
    // Completing the previous slow motion jumped the scale to its end value;
    // the new one always eases from 1.
    engine::Time::SetTimeScale(1.0f);
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    // Unscaled time keeps the easing at its full speed; on scaled time it would slow itself down
    // as the scale falls.
    SlowmotionTween = engine::Tweens::Virtual(1.0f, endValue, duration,
                                              [](float v) { engine::Time::SetTimeScale(v); })
                          .SetUpdate(true)
                          .OnComplete([done] {
                              engine::Time::SetFixedDeltaTime(kNormalFixedStep);
                              isTimeScaleChanged = false;
                              if (*done) (*done)();
                          });
}

void TimeManager::PlaySlowmotion(float endValue, float duration,
                                 const engine::AnimationCurve& curve,
                                 std::function<void()> onComplete) {
    if (!BeginSlowmotion(endValue, duration)) return;
    StartSlowmotionTween(endValue, duration, std::move(onComplete));
    SlowmotionTween.SetEase(curve);
}

void TimeManager::PlaySlowmotion(float endValue, float duration, engine::Ease curve,
                                 std::function<void()> onComplete) {
    if (!BeginSlowmotion(endValue, duration)) return;
    StartSlowmotionTween(endValue, duration, std::move(onComplete));
    SlowmotionTween.SetEase(curve);
}

}  // namespace HC::Core
