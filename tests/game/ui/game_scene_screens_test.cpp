#include "content/content.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/render/graphics.h"
#include "game/core/user.h"
#include "game/core/user_data.h"
#include "game/ui/run_screens.h"
#include "game/ui/settings_screens.h"
#include "game/ui/ui_counter_manager.h"
#include "game/ui/ui_keys.h"
#include "game/ui/ui_moneys.h"
#include "game/ui/ui_popups.h"
#include "game/ui/ui_tutorial.h"
#include "tests/game/ui/ui_fixture.h"

namespace {
using HC::Core::User;

// The shipped game scene with its authored screens.
class GameSceneScreensTest : public UITestBase {
  protected:
    void SetUp() override {
        UITestBase::SetUp();
        User::gameLoaded = false;
        Content::Register();
        engine::SceneManager::LoadSceneImmediate("Game");
        Frames(2);
    }
    template <typename T>
    static bool Shown() {
        T* screen = UIManager::GetModule<T>();
        return screen && screen->gameObject()->activeInHierarchy();
    }
};

TEST_F(GameSceneScreensTest, EveryScreenTheGameAsksForIsAuthored) {
    EXPECT_NE(UIManager::GetModule<HC::Core::UIStart>(), nullptr);
    EXPECT_NE(UIManager::GetModule<HC::Core::UIGame>(), nullptr);
    EXPECT_NE(UIManager::GetModule<HC::Core::UITutorial>(), nullptr);
    EXPECT_NE(UIManager::GetModule<HC::Core::UIDebug>(), nullptr);
    EXPECT_NE(UIManager::GetModule<HC::Core::UIPopups>(), nullptr);
    EXPECT_NE(UIManager::GetModule<UIMoneys>(), nullptr);
    EXPECT_NE(UIManager::GetModule<UIFinish>(), nullptr);
    EXPECT_NE(UIManager::GetModule<UIFailed>(), nullptr);
    EXPECT_NE(UIManager::GetModule<UIHome>(), nullptr);
    EXPECT_NE(UIManager::GetModule<UISettings>(), nullptr);
    EXPECT_NE(UIManager::GetModule<UIRateUs>(), nullptr);
    EXPECT_NE(UIManager::GetModule<UIReviveScreen>(), nullptr);
    EXPECT_NE(UIManager::GetModule<UIKeys>(), nullptr);
    EXPECT_NE(UIManager::GetModule<UICounterManager>(), nullptr);
    EXPECT_NE(UIEffects::instance, nullptr);
    ASSERT_EQ(UIManager::GetModule<UIMoneys>()->moneyTypes.size(), 2u);
}

TEST_F(GameSceneScreensTest, StartControlRunsAndAWinShowsTheFinish) {
    EXPECT_TRUE(Shown<HC::Core::UIStart>());
    EXPECT_TRUE(Shown<HC::Core::UIGame>());
    EXPECT_TRUE(Shown<UIMoneys>());
    UIManager::GetModule<HC::Core::UIStart>()->ClickPlay();
    EXPECT_TRUE(User::instance->gameIsRunning());
    Seconds(0.5f);
    EXPECT_FALSE(Shown<HC::Core::UIStart>());
    UserData::instance->currentStageMoneys = 30;
    const int before = UserData::instance->moneys;
    User::instance->Win();
    Seconds(2.0f);
    EXPECT_TRUE(Shown<UIFinish>());
    EXPECT_EQ(UserData::instance->moneys, before + 30);
    EXPECT_EQ(UIManager::GetModule<UIFinish>()->moneysText->text(), "+30");
}

// Headless nothing draws a won level: its world stops moving, while a drawn
// one goes on (pins and bricks fall on behind the finish screen).
TEST_F(GameSceneScreensTest, AWonLevelsWorldStopsOnlyWhenNothingDrawsIt) {
    for (bool headless : {false, true}) {
        TearDown();
        SetUp();
        if (headless) engine::Graphics::Init(engine::GraphicsBackend::Headless, 540, 960);
        auto* world = engine::SceneManager::GetActiveScene()->FindModule<engine::PhysicsWorld>();
        ASSERT_NE(world, nullptr);
        UIManager::GetModule<HC::Core::UIStart>()->ClickPlay();
        Seconds(0.5f);
        EXPECT_TRUE(world->simulated());
        User::instance->Win();
        EXPECT_EQ(world->simulated(), !headless) << (headless ? "headless" : "drawn");
        if (headless) engine::Graphics::Shutdown();
    }
}

TEST_F(GameSceneScreensTest, AFailureOffersTheReviveThenTheDoneControl) {
    UIManager::GetModule<HC::Core::UIStart>()->ClickPlay();
    User::instance->Fail();
    Seconds(0.5f);
    EXPECT_TRUE(Shown<UIFailed>());
    EXPECT_TRUE(Shown<UIReviveScreen>());
    UIFailed* failed = UIManager::GetModule<UIFailed>();
    EXPECT_FALSE(failed->doneButtonGroup->gameObject()->activeSelf());
    Seconds(7.0f);
    EXPECT_FALSE(Shown<UIReviveScreen>()) << "declined by the countdown";
    EXPECT_TRUE(failed->doneButtonGroup->gameObject()->activeSelf());
}

}  // namespace
