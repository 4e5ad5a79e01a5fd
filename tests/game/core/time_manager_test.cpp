/*
 * Checks changes of the time scale, made at once or eased by a slow-motion tween, together with
 * the flag, the fixed step and the announcements that go with them. The manager's state is static
 * and works without an instance; an instance is only needed to announce changes. Tests therefore
 * create one only when they listen. Time moves on solely through Frames, at 60 frames a second, so
 * the eased values can be worked out exactly.
 */
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/tween/curve.h"
#include "game/core/time_manager.h"
#include "game_fixture.h"

using namespace HC::Core;
using engine::Time;

namespace {

class TimeManagerTest : public GameFixture {
  protected:
    // Static state and the engine's time settings are put back by hand, so that no test starts
    // with a scale or tween left by another.
    void SetUp() override {
        GameFixture::SetUp();
        TimeManager::isTimeScaleChanged = false;
        TimeManager::previousTimeScale = 1.0f;
        TimeManager::SlowmotionTween = engine::Tween();
        Time::SetTimeScale(1.0f);
        Time::SetFixedDeltaTime(TimeManager::kNormalFixedStep);
    }
    // A scene with the manager, listening to its announcements.
    void CreateInstance() {
        // Registered under index 1 and loaded by that index. A failed ASSERT returns from this
        // helper only, not from the test that called it.
        engine::SceneManager::Register(
            "Time",
            [](engine::Scene& s) {
                engine::GameObject::CreateIn(s, "Time")->AddComponent<TimeManager>();
            },
            1);
        engine::SceneManager::LoadSceneImmediate(1);
        ASSERT_NE(TimeManager::instance, nullptr);
        // The listener captures the fixture, which is sound because TearDown resets the runtime,
        // and the instance with it, before the fixture is destroyed.
        TimeManager::instance->onTimeScaleChanged += [this](float s) { announced.push_back(s); };
    }
    std::vector<float> announced;
    int completions = 0;
};

TEST_F(TimeManagerTest, SetTimescaleAnnouncesEveryChange) {
    CreateInstance();
    TimeManager::SetTimescale(0.0f);
    EXPECT_TRUE(TimeManager::isTimeScaleChanged);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    TimeManager::SetTimescale(1.0f);
    EXPECT_FALSE(TimeManager::isTimeScaleChanged);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(TimeManager::previousTimeScale, 1.0f);
    // One entry for each call, in order, including the return to normal speed.
    EXPECT_EQ(announced, (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(TimeManagerTest, SlowmotionEasesInUnscaledTimeWithAShorterFixedStep) {
    CreateInstance();
    TimeManager::PlaySlowmotion(0.2f, 1.0f, engine::Ease::Linear, [this] { ++completions; });
    // The target is announced once, at the start; the values passed while easing are not.
    EXPECT_EQ(announced, (std::vector<float>{0.2f}));
    EXPECT_EQ(TimeManager::previousTimeScale, 0.2f);
    EXPECT_TRUE(TimeManager::isTimeScaleChanged);
    EXPECT_EQ(Time::fixedDeltaTime(), TimeManager::kSlowmotionFixedStep);
    EXPECT_TRUE(TimeManager::SlowmotionTween.IsActive());

    Frames(30);  // half a second of unscaled time, whatever the scale did meanwhile
    // Halfway through a linear ease from 1 to 0.2 the scale is 1 - 0.8 * 0.5 = 0.6. If the tween
    // ran in scaled time, it would lag behind this.
    EXPECT_NEAR(Time::timeScale(), 0.6f, 0.02f);
    EXPECT_EQ(completions, 0);

    // 61 frames in all for a tween of 60: the extra one covers rounding in the sum of the frame
    // steps.
    Frames(31);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(Time::timeScale(), 0.2f, 1e-5f);
    // The flag is cleared when the tween ends, although the scale stays at 0.2.
    EXPECT_FALSE(TimeManager::isTimeScaleChanged);
    EXPECT_EQ(Time::fixedDeltaTime(), TimeManager::kNormalFixedStep);
    EXPECT_FALSE(TimeManager::SlowmotionTween.IsActive());
}

TEST_F(TimeManagerTest, SlowmotionFollowsAnAnimationCurve) {
    // Holds the full speed for most of the time, then drops at the end.
    engine::AnimationCurve curve({{0, 0, 0, 0}, {0.8f, 0, 0, 0}, {1, 1, 0, 0}});
    TimeManager::PlaySlowmotion(0.0f, 2.0f, curve);
    Frames(60);
    EXPECT_NEAR(Time::timeScale(), 1.0f, 1e-4f);
    Frames(61);
    EXPECT_NEAR(Time::timeScale(), 0.0f, 1e-5f);
    EXPECT_FALSE(TimeManager::isTimeScaleChanged);
}

// Returning to normal speed completes the tween instead of dropping it, so its callback runs. The
// scale must end at 1, not at the tween's target of 0.1.
TEST_F(TimeManagerTest, SetTimescaleOneCompletesARunningSlowmotion) {
    TimeManager::PlaySlowmotion(0.1f, 5.0f, engine::Ease::OutQuad, [this] { ++completions; });
    Frames(10);
    TimeManager::SetTimescale(1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), TimeManager::kNormalFixedStep);
    EXPECT_FALSE(TimeManager::isTimeScaleChanged);
    EXPECT_FALSE(TimeManager::SlowmotionTween.IsActive());
    Frames(10);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "nothing keeps easing";
}

TEST_F(TimeManagerTest, ZeroDurationSetsTheScaleAtOnce) {
    CreateInstance();
    TimeManager::PlaySlowmotion(0.3f, 0.0f, engine::Ease::Linear, [this] { ++completions; });
    EXPECT_EQ(Time::timeScale(), 0.3f);
    // With no tween there is no completion to clear the flag, so it stays set, and the fixed step
    // stays normal.
    EXPECT_TRUE(TimeManager::isTimeScaleChanged);
    EXPECT_FALSE(TimeManager::SlowmotionTween.IsActive());
    EXPECT_EQ(Time::fixedDeltaTime(), TimeManager::kNormalFixedStep);
    EXPECT_EQ(announced, (std::vector<float>{0.3f}));
    Frames(5);
    EXPECT_EQ(completions, 0) << "no tween, no completion";
    EXPECT_EQ(Time::timeScale(), 0.3f);
}

TEST_F(TimeManagerTest, ASecondSlowmotionCompletesTheFirst) {
    int first = 0, second = 0;
    TimeManager::PlaySlowmotion(0.1f, 2.0f, engine::Ease::Linear, [&] { ++first; });
    // By now the first tween is 1/6 s into 2 s and the scale is near 0.925. The second one starts
    // neither there nor at the first one's target of 0.1, but at 1.
    Frames(10);
    TimeManager::PlaySlowmotion(0.5f, 1.0f, engine::Ease::Linear, [&] { ++second; });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // The first one's completion clears the flag after the second set it.
    EXPECT_FALSE(TimeManager::isTimeScaleChanged);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the new one eases from 1";
    EXPECT_EQ(Time::fixedDeltaTime(), TimeManager::kSlowmotionFixedStep);
    EXPECT_TRUE(TimeManager::SlowmotionTween.IsActive());
    Frames(61);
    EXPECT_EQ(second, 1);
    EXPECT_NEAR(Time::timeScale(), 0.5f, 1e-5f);
    // Still 1: completing the first tween early also ended it, so its callback does not run again.
    EXPECT_EQ(first, 1);
}

TEST_F(TimeManagerTest, WithoutAnInstanceTheScaleStillChanges) {
    // Confirms that the reset in SetUp left no instance from an earlier test.
    ASSERT_EQ(TimeManager::instance, nullptr);
    TimeManager::SetTimescale(0.5f);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    TimeManager::PlaySlowmotion(0.25f, 0.0f, engine::Ease::Linear);
    EXPECT_EQ(Time::timeScale(), 0.25f);
    EXPECT_EQ(TimeManager::previousTimeScale, 0.25f);
}

TEST_F(TimeManagerTest, DestroyedInstanceStopsAnnouncing) {
    CreateInstance();
    // Destroying the instance also clears the static pointer, so the later change finds nobody to
    // announce it.
    engine::Runtime::ResetForTests();
    EXPECT_EQ(TimeManager::instance, nullptr);
    TimeManager::SetTimescale(0.5f);
    EXPECT_TRUE(announced.empty());
}

}  // namespace
