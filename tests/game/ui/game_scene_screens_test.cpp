/*
 * Runs the "Game" scene with its registered content and drives it through its screens: start, win,
 * failure and revive, pause, and the key row. Each test begins on the start screen, acts through
 * screen methods, fed touches or direct calls on User, and lets time pass before it looks at what
 * is shown. Run state lives in singletons such as User::instance and Player::user, which the
 * screens and the tests share.
 */
#include "content/content.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/graphics.h"
#include "engine/spline/spline_controller.h"
#include "game/camera/follow_spline.h"
#include "game/core/user.h"
#include "game/core/user_data.h"
#include "game/gameplay/key.h"
#include "game/gameplay/player.h"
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
        // A static flag keeps its value from one test to the next, so it is reset before the scene
        // loads.
        User::gameLoaded = false;
        // Registration comes first because the scene is then loaded by its name.
        Content::Register();
        engine::SceneManager::LoadSceneImmediate("Game");
        Frames(2);
    }
    template <typename T>
    static bool Shown() {
        // A missing screen and a hidden one both give false, so a false result alone does not
        // prove that the screen exists.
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
    // This one is reached through its own static instance and not through GetModule.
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
    // Sets the stage's earnings directly, so no pickups are needed. The win must add exactly these
    // 30 to the balance.
    UserData::instance->currentStageMoneys = 30;
    // Read before Win, because the test compares the change and not a fixed balance.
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
        // The framework calls SetUp once per test, so the loop rebuilds the scene by hand.
        // Otherwise the second pass would begin with a level already won.
        TearDown();
        SetUp();
        if (headless) engine::Graphics::Init(engine::GraphicsBackend::Headless, 540, 960);
        auto* world = engine::SceneManager::GetActiveScene()->FindModule<engine::PhysicsWorld>();
        ASSERT_NE(world, nullptr);
        UIManager::GetModule<HC::Core::UIStart>()->ClickPlay();
        Seconds(0.5f);
        EXPECT_TRUE(world->simulated());
        User::instance->Win();
        // No frame is ticked after Win, so the world has to stop within that call.
        EXPECT_EQ(world->simulated(), !headless) << (headless ? "headless" : "drawn");
        // Ends the headless backend so that it does not carry over into later tests.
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
    // The done control stays hidden while the revive is on offer, so the player meets one choice
    // at a time.
    EXPECT_FALSE(failed->doneButtonGroup->gameObject()->activeSelf());
    // Long enough for the revive countdown to run out without a click.
    Seconds(7.0f);
    EXPECT_FALSE(Shown<UIReviveScreen>()) << "declined by the countdown";
    EXPECT_TRUE(failed->doneButtonGroup->gameObject()->activeSelf());
}

// The run starts as the finger goes down on the start screen, and the drag
// of that same touch steers the runner.
TEST_F(GameSceneScreensTest, ThePressThatStartsTheRunSteersIt) {
    Seconds(0.5f);
    ASSERT_TRUE(Shown<HC::Core::UIStart>());
    ASSERT_NE(Player::user, nullptr);
    // Steering shows up as the sideways offset of the controller that the player follows.
    engine::SplineController* track = Player::user->followSpline->splineController;
    const engine::Vector2 finger{270, 380};
    engine::InputFeed::BeginFrame();
    // The touch is never released in this test, so the start cannot come from a completed click.
    engine::InputFeed::Press(finger);
    Frames(1);
    EXPECT_TRUE(User::instance->gameIsRunning()) << "started on the press, before any release";
    // Taken after the press has been handled, so any later change comes from the drag.
    const float offset = track->offset;
    for (int i = 1; i <= 20; ++i) {
        engine::InputFeed::BeginFrame();
        // Each move gives an absolute position, 6 further left per frame: after 20 frames x has
        // gone from 270 to 150.
        engine::InputFeed::Move(finger - engine::Vector2(6.0f * i, 0));
        Frames(1);
    }
    EXPECT_LT(track->offset, offset - 0.1f) << "the same touch dragged the runner left";
}

// Behind the pause screen nothing of the run moves; it goes on from there.
TEST_F(GameSceneScreensTest, ThePauseStopsTheRunAndOnlyARunningRunOffersIt) {
    auto* game = UIManager::GetModule<HC::Core::UIGame>();
    EXPECT_FALSE(game->pauseButton->activeSelf()) << "not before the run";
    UIManager::GetModule<HC::Core::UIStart>()->ClickPlay();
    Seconds(1.0f);
    ASSERT_TRUE(game->pauseButton->activeSelf());
    game->ClickPause();
    // Gives the pause a moment to take hold before the progress is noted as the mark to compare
    // with.
    Seconds(0.1f);
    const float progress = Player::user->PlayerProgress();
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(Player::user->PlayerProgress(), progress);
    // A paused run does not count as running, although it can still be resumed.
    EXPECT_FALSE(User::instance->gameIsRunning());
    // UIHome is the screen that holds the resume control.
    UIManager::GetModule<UIHome>()->ClickResume();
    Seconds(1.0f);
    EXPECT_GT(Player::user->PlayerProgress(), progress);
    // Win is called on the resumed run, so the button has to go because of the win and not because
    // of the pause.
    User::instance->Win();
    Frames(1);
    EXPECT_FALSE(game->pauseButton->activeSelf()) << "not over the finish";
}

// A key picked up on the track flies into the next slot of the key row and
// is kept under "Keys".
TEST_F(GameSceneScreensTest, APickedUpKeyFillsTheKeyRowAndIsStored) {
    auto* keys = UIManager::GetModule<UIKeys>();
    ASSERT_EQ(keys->collectedKeys, 0);
    // Slots show their state by the icon's scale: 0 is empty and 1 is filled.
    EXPECT_EQ(keys->unlockedKeysIcons[0]->transform()->localScale().x, 0.0f) << "empty";
    UIManager::GetModule<HC::Core::UIStart>()->ClickPlay();
    engine::GameObject* go = engine::GameObject::Create("Key");
    go->transform().SetPosition(Player::user->transform()->position() + engine::Vector3(0, 1, 3));
    // Interact is called directly, so the pickup does not depend on the runner reaching the key.
    go->AddComponent<Key>()->Interact(Player::user);
    // The key needs time to fly to its slot, so the count and the icon are checked after that.
    Seconds(1.2f);
    EXPECT_EQ(keys->collectedKeys, 1);
    EXPECT_FLOAT_EQ(keys->unlockedKeysIcons[0]->transform()->localScale().x, 1.0f);
    // One key fills one slot, and the next stays empty.
    EXPECT_EQ(keys->unlockedKeysIcons[1]->transform()->localScale().x, 0.0f);
    // The stored value is read after an explicit save, so the test does not rely on the pickup
    // itself writing it.
    User::instance->SaveData();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UIKeys::kKeysKey), 1);
}

}  // namespace
