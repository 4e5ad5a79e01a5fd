#pragma once
// The single place that changes the engine's global time scale: remembers the
// last requested scale, announces every change, and eases the scale to a
// target over a duration (slow motion) with a shorter physics step while the
// easing runs. The operations are static and work without an instance; only
// the announcement needs one.

#include <functional>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace HC::Core {

class TimeManager : public engine::Component {
  public:
    static constexpr float kNormalFixedStep = 0.02f;
    static constexpr float kSlowmotionFixedStep = 0.015f;

    static inline TimeManager* instance = nullptr;
    // The new target scale.
    engine::Event<float> onTimeScaleChanged;
    // True while the scale differs from 1 or a slow-motion tween runs.
    static inline bool isTimeScaleChanged = false;
    static inline float previousTimeScale = 1.0f;
    // Inactive when no slow motion runs.
    static inline engine::Tween SlowmotionTween;

    // Completes a running slow motion first.
    static void SetTimescale(float timeScale);
    // Eases the scale from 1 to endValue over duration seconds of unscaled
    // time; duration 0 sets it at once. A running slow motion is completed first.
    static void PlaySlowmotion(float endValue, float duration, const engine::AnimationCurve& curve,
                               std::function<void()> onComplete = nullptr);
    static void PlaySlowmotion(float endValue, float duration, engine::Ease curve,
                               std::function<void()> onComplete = nullptr);

    void Awake() override { instance = this; }
    void OnDestroy() override;

  private:
    static void Announce(float timeScale);
    // Steps 1-6 of a slow motion; false when nothing is left to tween.
    static bool BeginSlowmotion(float endValue, float duration);
    static void StartSlowmotionTween(float endValue, float duration,
                                     std::function<void()> onComplete);
};

}  // namespace HC::Core
