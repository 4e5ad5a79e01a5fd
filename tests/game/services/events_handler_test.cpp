/*
 * Plays runs in a small game scene and checks the level_start and level_finish events they leave
 * in the analytics sink. The fixture builds the scene from a registered function; a test then
 * starts, wins, fails or restarts a run through the User, and the events handler turns that into
 * events. Level data comes from the stage manager, progress from the player's character and the
 * number of revives from a replaceable function. The run time is measured from the run's start, or
 * from the process start if there was none.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"
#include "game/gameplay/player.h"
#include "game/services/events_handler.h"
#include "services_fixture.h"

using namespace services_test;
using HC::Core::StageManager;
using HC::Core::User;

namespace {
// A game scene with what the level events read: the hub, the stage manager
// with three levels, the player's character and the events handler.
class EventsHandlerTest : public ServicesTest {
  protected:
    // The loaded flag and the revive function are statics that outlive a test, so both are reset
    // before the scene is loaded.
    void SetUp() override {
        ServicesTest::SetUp();
        User::gameLoaded = false;
        EventsHandler::revivesCount = nullptr;
        engine::SceneManager::Register(
            "Game",
            [](engine::Scene& scene) {
                engine::GameObject::CreateIn(scene, "User")->AddComponent<User>();
                auto* stages =
                    engine::GameObject::CreateIn(scene, "Managers")->AddComponent<StageManager>();
                HC::Core::StagesPackData pack{"First", {}};
                // Levels are numbered from 1 while the list counts from 0, so stageData[1] below
                // is level 2, which the start event reports as stage_2.
                for (int i = 1; i <= 3; ++i)
                    pack.stageData.push_back({i, "Resources/Levels/Level " + std::to_string(i)});
                stages->stagesPacks = {pack};
                stages->currentStageData = pack.stageData[1];
                engine::GameObject::CreateIn(scene, "EventsHandler")->AddComponent<EventsHandler>();
                auto* player =
                    engine::GameObject::CreateIn(scene, "Player")->AddComponent<Player>();
                // Half of the way is done: 100 / 200 gives the progress of 50 that a failure
                // reports.
                player->allWay = 200.0f;
                player->passedWay = 100.0f;
                Player::user = player;
            },
            1);
        engine::SceneManager::LoadSceneImmediate("Game");
        Frames(1);
    }
    User& user() { return *User::instance; }
    // Gives an event without parameters if none of that name was sent; Param then answers
    // "<missing>", so the comparison fails with a readable value.
    engine::AnalyticsEvent Last(const std::string& name) const {
        auto events = EventsNamed(name);
        return events.empty() ? engine::AnalyticsEvent{} : events.back();
    }
    static engine::AnalyticsValue Param(const engine::AnalyticsEvent& e, const std::string& name) {
        for (const auto& p : e.parameters)
            if (p.name == name) return p.value;
        return std::string("<missing>");
    }
};
}  // namespace

TEST_F(EventsHandlerTest, ARunStartSendsLevelStartCountingThisRun) {
    user().RunGame();
    auto e = Last("level_start");
    EXPECT_EQ(e.parameters, (std::vector<engine::AnalyticsParameter>{{"level_number", 2},
                                                                     {"level_name", "stage_2"},
                                                                     {"level_count", 1},
                                                                     {"level_diff", "default"},
                                                                     {"level_loop", 1},
                                                                     {"level_random", false},
                                                                     {"level_type", "normal"},
                                                                     {"game_mode", "classic"}}))
        << "the first run after installation counts 1";
    EXPECT_GE(sink->flushes, 1);
}

TEST_F(EventsHandlerTest, AWinReportsFullProgressTheRunTimeAndTheRevives) {
    // Stands for two revives in the run; without a function, as in the failure test, the event
    // reports 0.
    EventsHandler::revivesCount = [] { return 2; };
    // These seconds before the run must not count. The run lasts 2.4 s and reports 2, where a
    // clock started with the scene would give at least 5.
    Seconds(3.0f);
    user().RunGame();
    Seconds(2.4f);
    user().Win();
    auto e = Last("level_finish");
    EXPECT_EQ(Param(e, "result"), engine::AnalyticsValue("win"));
    // The character still stands at half of the way, so the 100 comes from the win and not from
    // the distance.
    EXPECT_EQ(Param(e, "progress"), engine::AnalyticsValue(100));
    EXPECT_EQ(Param(e, "time"), engine::AnalyticsValue(2)) << "whole seconds since the start";
    EXPECT_EQ(Param(e, "continue"), engine::AnalyticsValue(2));
    EXPECT_EQ(e.parameters[8].name, "result") << "after the eight of the start";
}

TEST_F(EventsHandlerTest, AFailureReportsThePlayersProgress) {
    user().RunGame();
    user().Fail();
    EXPECT_EQ(Param(Last("level_finish"), "result"), engine::AnalyticsValue("fail"));
    EXPECT_EQ(Param(Last("level_finish"), "progress"), engine::AnalyticsValue(50));
    EXPECT_EQ(Param(Last("level_finish"), "continue"), engine::AnalyticsValue(0));
}

TEST_F(EventsHandlerTest, ALoopedLevelIsReportedAsRandom) {
    StageManager::instance->currentStageID = 5;  // past the three levels
    user().RunGame();
    EXPECT_EQ(Param(Last("level_start"), "level_random"), engine::AnalyticsValue(true));
}

// A restart sends a leave only while a run is open. The total of level_finish events shows it: 1
// after the win and its restart, 2 after the failure and its restart, 3 once a running game is
// restarted.
TEST_F(EventsHandlerTest, LeavingARunSendsLeaveButARestartAfterTheEndDoesNot) {
    user().RunGame();
    user().Win();
    user().Restart();
    EXPECT_EQ(EventsNamed("level_finish").size(), 1u) << "no leave after a win";
    Frames(2);

    user().RunGame();
    user().Fail();
    user().Restart();
    EXPECT_EQ(EventsNamed("level_finish").size(), 2u) << "no leave after a failure";
    Frames(2);

    user().RunGame();
    // Cleared after the run has begun, so the leave has to do without a character and report 0 in
    // place of 50.
    Player::user = nullptr;
    user().Restart();
    auto finishes = EventsNamed("level_finish");
    ASSERT_EQ(finishes.size(), 3u);
    EXPECT_EQ(Param(finishes.back(), "result"), engine::AnalyticsValue("leave"));
    EXPECT_EQ(Param(finishes.back(), "progress"), engine::AnalyticsValue(0))
        << "no player character: no progress";
}

TEST_F(EventsHandlerTest, ALeaveBeforeAnyRunMeasuresFromTheProcessStart) {
    Seconds(4.0f);
    user().Restart();
    auto e = Last("level_finish");
    EXPECT_EQ(Param(e, "result"), engine::AnalyticsValue("leave"));
    // The expected time is read from the clock and rounded, not written as 4, because frames had
    // already passed before this wait began.
    EXPECT_EQ(Param(e, "time"),
              engine::AnalyticsValue(static_cast<int>(std::lround(engine::Time::unscaledTime()))));
}
