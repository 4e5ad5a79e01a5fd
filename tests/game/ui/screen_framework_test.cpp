/*
 * Checks what the screens share: lookup through the manager, fades on show and hide, the black
 * fade over the camera, restarts and the paced haptic pulse. The fixture lists two screens of one
 * type and one of another, so order, type and name can be told apart. Timed tests stop inside a
 * fade as well as after it, which catches a jump to the final value. The fade test runs once at
 * normal speed and once with time stopped.
 */
#include <string>
#include <vector>

#include "game/ui/run_screens.h"
#include "game/ui/ui_moneys.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

class ScreenFrameworkTest : public UITestBase {
  protected:
    void SetUp() override {
        UITestBase::SetUp();
        Load([this](engine::Scene&, UIManager& ui) {
            // Both have the same type, so a lookup by type alone must settle on list order, and
            // only the name reaches the second.
            first = AddScreen<HC::Core::UIStart>(ui, "Start A");
            second = AddScreen<HC::Core::UIStart>(ui, "Start B");
            moneys = AddScreen<UIMoneys>(ui, "Moneys");
        });
    }
    HC::Core::UIStart* first = nullptr;
    HC::Core::UIStart* second = nullptr;
    UIMoneys* moneys = nullptr;
};

TEST_F(ScreenFrameworkTest, ModulesAreFoundByTypeInListOrder) {
    EXPECT_EQ(UIManager::GetModule<HC::Core::UIStart>(), first);
    EXPECT_EQ(UIManager::GetModule<UIScreen>(), first) << "the base type is the first module";
    EXPECT_EQ(UIManager::GetModule<UIMoneys>(), moneys);
    EXPECT_EQ(UIManager::GetModule<HC::Core::UIStart>("Start B"), second);
    // Name and type must both match: a module called "Start B" exists, but it is not a UIMoneys.
    EXPECT_EQ(UIManager::GetModule<UIMoneys>("Start B"), nullptr);
    EXPECT_EQ(UIManager::GetModule<UIFinish>(), nullptr);
}

TEST_F(ScreenFrameworkTest, NoManagerFindsNothing) {
    // Destroyed immediately so that the lookup below already runs without a manager; it must
    // return null.
    engine::DestroyImmediate(UIManager::instance->gameObject());
    EXPECT_EQ(UIManager::GetModule<UIScreen>(), nullptr);
}

// Screens fade in unscaled time, so a paused game (time scale 0) still shows them.
class ScreenFadeTest : public ScreenFrameworkTest, public ::testing::WithParamInterface<float> {};

TEST_P(ScreenFadeTest, ShowAndHideFadeInUnscaledTime) {
    engine::Time::SetTimeScale(GetParam());
    int closed = 0;
    first->onScreenClose += [&] { ++closed; };

    first->Show();
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_TRUE(first->canvas->interactable());
    EXPECT_FLOAT_EQ(first->canvas->alpha(), 0.0f) << "the fade starts from nothing at once";
    Seconds(0.15f);
    // Wide bounds at 0.15 s, about the middle of the fade, prove that it is under way without
    // fixing its curve.
    EXPECT_GT(first->canvas->alpha(), 0.2f);
    EXPECT_LT(first->canvas->alpha(), 0.8f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(first->canvas->alpha(), 1.0f);

    first->Show();  // already shown: the fade does not start again
    EXPECT_FLOAT_EQ(first->canvas->alpha(), 1.0f);

    first->Hide();
    EXPECT_FALSE(first->canvas->interactable());
    Seconds(0.15f);
    EXPECT_TRUE(first->gameObject()->activeSelf()) << "still fading out";
    EXPECT_EQ(closed, 0);
    first->Show();  // during the hide: nothing, the hide completes
    // This makes 0.35 s since Hide. Had the Show in between restarted or reversed the fade, the
    // screen would still be active.
    Seconds(0.2f);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(closed, 1);

    first->Hide();  // already hidden: no second close
    Seconds(0.4f);
    EXPECT_EQ(closed, 1);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ScreenFadeTest, ::testing::Values(1.0f, 0.0f));

TEST_F(ScreenFrameworkTest, FadeOnStartHoldsBlackThenClears) {
    engine::Graphic* fade = UIManager::instance->cameraBlackFade;
    // A transparent red, so the next check fails if only the alpha is set and the colour is left
    // as it was.
    fade->SetColor({1, 0, 0, 0});
    UIManager::instance->FadeOnStart();
    EXPECT_EQ(fade->color(), engine::Color::black());
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(fade->alpha(), 1.0f) << "held for half a second";
    // Now 0.75 s in: the half-second hold is over and the clearing fade has ended too.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(fade->alpha(), 0.0f);
}

TEST_F(ScreenFrameworkTest, FadeInAndOutHoldsBlackForTheDelay) {
    engine::Graphic* fade = UIManager::instance->cameraBlackFade;
    fade->SetAlpha(0.0f);
    // The delay counts from the end of the fade in: black is reached at 0.4 s and held until 0.4 +
    // 0.9 = 1.3 s. The checks fall at 0.2, 0.45, 1.25 and 1.75 s.
    UIManager::instance->FadeInAndOut(0.4f, 0.9f);
    Seconds(0.2f);
    EXPECT_GT(fade->alpha(), 0.2f);
    EXPECT_LT(fade->alpha(), 0.8f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(fade->alpha(), 1.0f);
    Seconds(0.8f);  // 1.25 s: still inside the hold that ends at 1.3 s
    EXPECT_FLOAT_EQ(fade->alpha(), 1.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(fade->alpha(), 0.0f);
}

TEST_F(ScreenFrameworkTest, RestartFadesToBlackThenRestartsTheScene) {
    int restarts = 0;
    HC::Core::User::instance->onRestart += [&] { ++restarts; };
    engine::Graphic* fade = UIManager::instance->cameraBlackFade;
    fade->SetAlpha(0.0f);
    UIManager::instance->Restart(0.5f);
    // Slightly longer than the 0.5 s passed in, as the restart comes a little after the fade; it
    // must have happened by 0.8 s.
    Seconds(0.6f);
    EXPECT_EQ(restarts, 0) << "waiting for the fade";
    EXPECT_GT(fade->alpha(), 0.0f);
    Seconds(0.2f);
    EXPECT_EQ(restarts, 1);
}

TEST_F(ScreenFrameworkTest, ContinuousHapticPulsesEveryThirdFixedStep) {
    engine::Time::SetFixedDeltaTime(0.02f);
    std::vector<int> pulsedAt;
    // Each call adds 0.02 s, so the third reaches 0.06 and passes the 0.05 limit. The timer then
    // goes back to 0 without carrying the spare 0.01 over; with a carry the second pulse would
    // come before call 6.
    for (int call = 1; call <= 9; ++call)
        UIManager::ContinuousHaptic(0.05f, [&] { pulsedAt.push_back(call); });
    EXPECT_EQ(pulsedAt, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(engine::Haptics::count(engine::HapticImpact::Light), 3);
    UIManager::ContinuousHaptic(0.05f);  // without a callback it still counts
    // The ninth call left the timer at 0, so this tenth call brings it to a single step.
    EXPECT_NEAR(UIManager::hapticCurrentTime, 0.02f, 1e-6f);
}

}  // namespace
