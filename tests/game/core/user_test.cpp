/*
 * Checks the order of the game hub's lifecycle events, what it saves and when, and how stage
 * progress survives a restart. The first tests use a bare scene with a User and a probe that
 * appends a name to one shared list for each event, so order and count are compared in one step.
 * The later ones load the real Game scene and read PlayerPrefs, where saved values land. Restart
 * saves at once, but the scene reloads over the following frames, so a test runs frames before it
 * looks at the new objects.
 */
#include <string>
#include <vector>

#include "content/content.h"
#include "engine/core/scene.h"
#include "game/core/stage.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"
#include "game/core/user_data.h"
#include "game_fixture.h"

using namespace HC::Core;

namespace {
// Global because the probe belongs to the scene and is created anew on a reload, while the record
// has to span both scenes.
std::vector<std::string> events;

// Listens to the hub the way every manager does: subscribes on creation.
class HubProbe : public engine::Component {
  public:
    void Awake() override {
        User* u = User::instance;
        u->onGamePreInit += [] { events.push_back("preInit"); };
        u->onApplicationLoaded += [] { events.push_back("loaded"); };
        u->onFirstGameRun += [] { events.push_back("firstRun"); };
        u->onGameInit += [] { events.push_back("init"); };
        u->onGameRunned += [] { events.push_back("runned"); };
        u->onGameFinished += [] { events.push_back("finished"); };
        u->onGameFailed += [] { events.push_back("failed"); };
        u->onApplicationSaved += [] { events.push_back("saved"); };
        u->onRestart += [] { events.push_back("restart"); };
        u->onRevive += [] { events.push_back("revive"); };
        u->onGamePaused += [] { events.push_back("paused"); };
        u->onGameResume += [] { events.push_back("resumed"); };
    }
};

class UserTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        events.clear();
        // Static, so an earlier test may have left it true, and the hub would then skip firstRun.
        // It has to be cleared before the scene loads.
        User::gameLoaded = false;
        engine::SceneManager::Register(
            "Hub",
            [](engine::Scene& s) {
                // Built in the wrong order on purpose: the hub must still be created first.
                engine::GameObject::CreateIn(s, "probe")->AddComponent<HubProbe>();
                engine::GameObject::CreateIn(s, "hub")->AddComponent<User>();
            },
            1);
        engine::SceneManager::LoadSceneImmediate(1);
        Frames(1);
    }
    // Looks the hub up on each call, because Restart reloads the scene and a stored reference
    // could outlive its object.
    User& user() { return *User::instance; }
};
}  // namespace

TEST_F(UserTest, StartUpRaisesTheLifecycleInOrderOncePerProcess) {
    EXPECT_EQ(events, (std::vector<std::string>{"preInit", "loaded", "firstRun", "init"}));
    events.clear();
    user().Restart();
    Frames(1);  // the scene reloads at the end of the frame and starts in the next
    Frames(1);
    // No firstRun this time, since gameLoaded outlives the scene. The save comes before preInit,
    // so the new hub starts from stored values that are up to date.
    EXPECT_EQ(events, (std::vector<std::string>{"restart", "saved", "preInit", "loaded", "init"}));
    EXPECT_TRUE(User::gameLoaded);
}

TEST_F(UserTest, WinAndFailOnlyWhileRunningAndSaveFirst) {
    user().Win();
    user().Fail();
    EXPECT_EQ(events.size(), 4u);  // nothing new before the run
    events.clear();
    user().RunGame();
    user().Win();
    // The first Win ended the run, so this call and the Fail after it raise nothing and do not
    // save again.
    user().Win();
    user().Fail();
    EXPECT_EQ(events, (std::vector<std::string>{"runned", "saved", "finished"}));
    EXPECT_TRUE(user().gameWinned());
    EXPECT_FALSE(user().gameIsRunning());

    events.clear();
    user().RunGame();
    user().Fail();
    user().Revive();
    EXPECT_EQ(events, (std::vector<std::string>{"runned", "saved", "failed", "revive"}));
    EXPECT_TRUE(user().gameIsRunning());
    EXPECT_FALSE(user().gameFailed());
}

TEST_F(UserTest, PauseAndResumeSetTheRunFlagAndAreAnnounced) {
    events.clear();
    user().ResumeGame();
    EXPECT_TRUE(user().gameIsRunning()) << "even before any run started";
    user().PauseGame();
    EXPECT_FALSE(user().gameIsRunning());
    EXPECT_EQ(events, (std::vector<std::string>{"resumed", "paused"}));
}

TEST_F(UserTest, RestartKillsTweensBeforeNotifying) {
    float v = 0;
    // Ten seconds long, so the tween cannot end by itself before Restart; a count of zero has to
    // come from the kill.
    engine::Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 1.0f, 10.0f);
    // Starts at -1 to tell a handler that was not called from one that saw zero tweens.
    int aliveDuringRestart = -1;
    user().onRestart += [&] { aliveDuringRestart = engine::Tweens::TotalActive(); };
    bool globalAfterLocal = false;
    auto id =
        User::onRestartGlobal().Subscribe([&] { globalAfterLocal = aliveDuringRestart == 0; });
    user().Restart();
    // The global event outlives the scene and the handler refers to locals of this test, so it
    // must be removed before they go out of scope.
    User::onRestartGlobal().Unsubscribe(id);
    EXPECT_EQ(aliveDuringRestart, 0);
    EXPECT_TRUE(globalAfterLocal);
}

TEST_F(UserTest, GoingToTheBackgroundSavesAndComingBackDoesNot) {
    events.clear();
    engine::Runtime::SendApplicationPause(true);
    engine::Runtime::SendApplicationPause(false);
    EXPECT_EQ(events, (std::vector<std::string>{"saved"}));
    engine::Runtime::SendApplicationQuit();
    EXPECT_EQ(events.back(), "saved");
}

TEST_F(GameFixture, FirstLaunchReadsTheDefaults) {
    Content::Register();
    engine::SceneManager::LoadSceneImmediate("Game");
    Frames(2);
    ASSERT_NE(UserData::instance, nullptr);
    EXPECT_EQ(UserData::instance->moneys, 0);
    EXPECT_EQ(UserData::instance->secondoryMoneys, 0);
    EXPECT_EQ(UserData::instance->nickname, "Player");
    EXPECT_EQ(UserData::instance->GetMoneys(true, MoneyType::MainCurrency), 0);
    ASSERT_NE(StageManager::instance, nullptr);
    EXPECT_EQ(StageManager::instance->currentStageID, 1);
    EXPECT_EQ(StageManager::lastLevelNumberID, 0);  // the level just chosen, until won

    UserData::instance->AddMoneys(25, MoneyType::MainCurrency, 0);
    UserData::instance->nickname = "Robin";
    User::instance->SaveData();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("moneys"), 25);
    EXPECT_EQ(engine::PlayerPrefs::GetString("nickname"), "Robin");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Stage", -5), 1);
}

namespace {
class GameSceneTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        StageManager::lastLevelNumberID = -1;
        Content::Register();
        engine::SceneManager::LoadSceneImmediate("Game");
        Frames(2);
    }
};
}  // namespace

TEST_F(GameSceneTest, AWinSavesBeforeTheStageAdvances) {
    User::instance->RunGame();
    User::instance->Win();
    // The store got the level being played; the next number waits for the next save.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Stage", -1), 1);
    EXPECT_EQ(StageManager::instance->temporalCurrentStageID, 2);
    EXPECT_EQ(StageManager::lastLevelNumberID, -1);
    User::instance->Restart();
    // Read before any frame runs: Restart itself saves, and this is the save that stores the 2.
    // The reloaded scene then takes its stage from it.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Stage", -1), 2);
    Frames(2);
    EXPECT_EQ(StageManager::instance->currentStageID, 2);
    EXPECT_EQ(StageManager::totalLevelsStarted, 1);
}

TEST_F(GameSceneTest, AFailureKeepsTheLevel) {
    User::instance->RunGame();
    User::instance->Fail();
    // This saves too, but a failure left the next stage number alone, so level 1 comes back.
    User::instance->Restart();
    Frames(2);
    EXPECT_EQ(StageManager::instance->currentStageID, 1);
}

TEST_F(GameSceneTest, FirstLaunchWritesEveryHubKeyWithItsDefault) {
    User::instance->SaveData();
    struct Key {
        const char* name;
        int value;
    } ints[] = {{"moneys", 0},          {"seconodryMoneys", 0},  {"Stage", 1},
                {"LevelsLoopCount", 0}, {"LastLevelStarted", 0}, {"LastLevelPassed", 0}};
    for (auto& k : ints) {
        // Presence is checked apart from the value, because a missing key and a stored zero are
        // easily confused.
        EXPECT_TRUE(engine::PlayerPrefs::HasKey(k.name)) << k.name;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(k.name, -99), k.value) << k.name;
    }
    EXPECT_EQ(engine::PlayerPrefs::GetString("nickname"), "Player");
    // Read with their defaults but written only by their own screens.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Creative_preset", 0), 0);
    EXPECT_EQ(HC::Core::Stage::actualStage ? HC::Core::Stage::actualStage->presetNum : 0, 0);
}
