/*
 * Checks which level is built for a given stage number: in order while the list lasts, then by the
 * loop mode. The fixture registers ten templates and one pack whose paths lead to them, and Play
 * asks for a stage and returns the name of the level that was built. The looped choice is held in
 * static state that CompleteStage clears, so the order of Play and CompleteStage matters in the
 * Mix tests.
 */
#include <set>
#include <string>

#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "game/core/stage.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"
#include "game_fixture.h"

using namespace HC::Core;

namespace {
// Ten tiny levels, each a template with a Stage, named "Levels/Level N".
class StageManagerTest : public GameFixture {
  protected:
    // The level numbers are static and would carry over from the test before, so both go back to
    // -1, which means none.
    void SetUp() override {
        GameFixture::SetUp();
        StageManager::lastLevelNumberID = -1;
        StageManager::SetSessionLastLevel(-1);
        // The registered names must equal what ResourceNameOf makes of the pack's paths below,
        // such as "Levels/Level 3"; otherwise no template is found.
        for (int i = 1; i <= 10; ++i)
            engine::Resources::RegisterTemplate(
                "Levels/Level " + std::to_string(i),
                [](engine::GameObject& root) { root.AddComponent<Stage>(); });
        engine::GameObject* go = engine::GameObject::Create("stages");
        manager = go->AddComponent<StageManager>();
        StagesPackData pack{"First", {}};
        for (int i = 1; i <= 10; ++i)
            pack.stageData.push_back(
                {i, "Assets/Resources/Levels/Level " + std::to_string(i) + ".prefab"});
        manager->stagesPacks = {pack};
    }
    // Stage numbers count from 1 and list indices from 0, hence the minus one. Gives an empty
    // string when no stage was built.
    std::string Play(int stageId) {
        manager->currentStageID = stageId;
        manager->InstantiateStage(stageId - 1, 0, manager->allStagesCount(), nullptr);
        return manager->currentStage ? manager->currentStage->gameObject()->name() : "";
    }
    StageManager* manager = nullptr;
};
}  // namespace

// The name is what follows the Resources folder, without the extension. A path outside such a
// folder has no resource name and gives an empty string.
TEST(StageManagerPathTest, ResourceNamesComeFromTheResourcesFolder) {
    EXPECT_EQ(StageManager::ResourceNameOf("Assets/Resources/Levels/Level 3.prefab"),
              "Levels/Level 3");
    EXPECT_EQ(StageManager::ResourceNameOf("Resources/Level.prefab"), "Level");
    EXPECT_EQ(StageManager::ResourceNameOf("Assets/Levels/Level.prefab"), "");
}

TEST_F(StageManagerTest, LevelsPlayInListOrder) {
    EXPECT_EQ(Play(1), "Level 1");
    EXPECT_EQ(Play(6), "Level 6");
    // The position counts from 0, so stage 6 is at 5.
    EXPECT_EQ(manager->stageNumberInList(), 5);
    manager->CompleteStage();
    EXPECT_EQ(manager->temporalCurrentStageID, 7);
    // No looped level is recorded while the numbers are still inside the list.
    EXPECT_EQ(StageManager::lastLevelNumberID, -1);
}

TEST_F(StageManagerTest, MixLoopsToAnotherLevelAndKeepsItUntilWon) {
    manager->outType = StageManager::OutType::Mix;
    Play(10);  // the last level, index 9, was played in this process
    manager->CompleteStage();
    std::string looped = Play(11);
    EXPECT_NE(looped, "Level 10");
    EXPECT_EQ(Play(11), looped);  // a failure replays the same level
    // Read before CompleteStage, which clears it.
    int chosen = StageManager::lastLevelNumberID;
    manager->CompleteStage();
    EXPECT_EQ(StageManager::lastLevelNumberID, -1);
    // Marks the looped level as the last one played, so the next pick has to avoid it.
    StageManager::SetSessionLastLevel(chosen);
    EXPECT_NE(Play(12), looped);
}

TEST_F(StageManagerTest, RepeatLoopsToTheFirstLevel) {
    manager->outType = StageManager::OutType::Repeat;
    // Every number past the ten levels gives the first one; it does not wrap round, or 12 would
    // give level 2.
    for (int id : {11, 12, 25})
        EXPECT_EQ(Play(id), "Level 1");
}

TEST_F(StageManagerTest, SingleLevelMixReplaysThatLevel) {
    manager->outType = StageManager::OutType::Mix;
    // Avoiding the last level would leave nothing to pick from, so the only level comes again, at
    // index 0.
    manager->stagesPacks[0].stageData.resize(1);
    EXPECT_EQ(Play(1), "Level 1");
    manager->CompleteStage();  // won: no looped level is held any more
    EXPECT_EQ(Play(2), "Level 1");
    EXPECT_EQ(StageManager::lastLevelNumberID, 0);
}

TEST_F(StageManagerTest, NoLevelsLeavesTheSceneWithoutAStage) {
    manager->stagesPacks.clear();
    EXPECT_EQ(Play(1), "");
    EXPECT_EQ(manager->stageNumberInList(), -1);
}

TEST_F(StageManagerTest, LevelNumbersRunOnThroughLaterPacks) {
    StagesPackData second{"Second", {}};
    // A reference into the pack vector. The push_back below may move the packs and leave it
    // dangling, so it must not be used after that.
    auto& first = manager->stagesPacks[0].stageData;
    // Levels 7 to 10 are copied out before the resize drops them from the first pack.
    second.stageData.assign(first.begin() + 6, first.end());
    first.resize(6);
    manager->stagesPacks.push_back(second);
    EXPECT_EQ(Play(6), "Level 6");
    EXPECT_EQ(manager->currentPackID, 0);
    EXPECT_EQ(Play(7), "Level 7");
    EXPECT_EQ(manager->currentPackID, 1);
    // The position runs on across packs: level 7 is first in its pack but seventh overall, index
    // 6.
    EXPECT_EQ(manager->stageNumberInList(), 6);
}

TEST_F(StageManagerTest, AvailableStagesFollowTheGivenOrder) {
    // These are indices into the pack, so 4 gives stage 5 and 2 gives stage 3, in that order. 99
    // is out of range and is skipped.
    std::vector<int> ids{4, 2, 99};
    auto list = manager->GetAvailableStages(manager->stagesPacks[0], &ids);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].stageNumber, 5);
    EXPECT_EQ(list[1].stageNumber, 3);
}
