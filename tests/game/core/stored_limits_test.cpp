// Balances and counters near the ends of int, as a store edited by hand or a
// very long game leaves them: they stop at the end instead of wrapping, and a
// stored value no field can take reads as the nearest one it can.

#include <climits>

#include "content/content.h"
#include "engine/core/scene.h"
#include "engine/prefs/player_prefs.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"
#include "game/core/user_data.h"
#include "game_fixture.h"

using namespace HC::Core;
using engine::PlayerPrefs;

namespace {
class StoredLimitsTest : public GameFixture {
  protected:
    void StartScene() {
        StageManager::lastLevelNumberID = -1;
        Content::Register();
        engine::SceneManager::LoadSceneImmediate("Game");
        Frames(2);
    }
    void WinAndRestart() {
        User::instance->RunGame();
        User::instance->Win();
        User::instance->Restart();
        Frames(2);
    }
};
}  // namespace

TEST_F(StoredLimitsTest, CountersAtTheirEndsStayThereThroughWins) {
    PlayerPrefs::SetInt("Stage", INT_MAX);
    PlayerPrefs::SetInt("LastLevelStarted", INT_MAX);
    PlayerPrefs::SetInt("moneys", INT_MAX - 5);
    StartScene();
    ASSERT_NE(StageManager::instance->currentStage, nullptr);
    for (int i = 0; i < 2; ++i) {
        UserData::instance->AddMoneys(1000, MoneyType::MainCurrency, 0);
        WinAndRestart();
    }
    EXPECT_EQ(PlayerPrefs::GetInt("Stage"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("LastLevelStarted"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("moneys"), INT_MAX);
    // The looped level chosen for that number is a real one.
    EXPECT_NE(StageManager::instance->currentStage, nullptr);
    EXPECT_GE(StageManager::lastLevelNumberID, 0);
}

TEST_F(StoredLimitsTest, StoredValuesNoFieldCanTakeReadAsTheNearestOne) {
    PlayerPrefs::SetInt("Stage", -7);
    PlayerPrefs::SetInt("moneys", -70000);
    PlayerPrefs::SetInt("seconodryMoneys", INT_MIN);
    PlayerPrefs::SetInt("LastLevelPassed", -50);
    StartScene();
    EXPECT_EQ(StageManager::instance->currentStageID, 1);
    EXPECT_EQ(UserData::instance->moneys, 0);
    EXPECT_EQ(UserData::instance->secondoryMoneys, 0);
    EXPECT_NE(StageManager::instance->currentStage, nullptr);
}
