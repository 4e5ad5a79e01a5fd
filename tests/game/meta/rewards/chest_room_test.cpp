/*
 * Plays visits to the chest room in a loaded game and checks keys, payouts, odds and closing. Open
 * stores the keys and the level, loads the game and enters the room, which takes three keys; each
 * opened chest then uses one. The room ignores taps for its first 1.5 s, so tests wait 1.6 s
 * before opening anything. When the keys run out a video can refill them twice, and three sets of
 * three keys match the nine chests. The number of refills, attempt, also selects the odds for the
 * best treasure.
 */
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/services/analytics.h"
#include "game/core/stage.h"
#include "game/meta/rewards/ui_chest_room.h"
#include "game/meta/tools/ui_tools.h"
#include "game/ui/run_widgets/ui_perfect_button.h"
#include "game/ui/ui_keys.h"
#include "tests/game/meta/rewards/rewards_fixture.h"

namespace {
using engine::PlayerPrefs;

class ChestRoomTest : public RewardsTest {
  protected:
    // The prefs are written before LoadGame so that the game starts with them. The ASSERTs leave
    // only this helper, not the test that called it.
    void Open(int storedKeys, int level = 3) {
        PlayerPrefs::SetInt("Keys", storedKeys);
        PlayerPrefs::SetInt("Stage", level);
        LoadGame();
        room = UIManager::GetModule<UIChestRoom>();
        ASSERT_NE(room, nullptr);
        ASSERT_EQ(room->chests.size(), 9u);
        room->OpenChestRoom();
    }
    // Opens the next closed chest and lets its treasure come out.
    void OpenNext() {
        // Takes the first closed chest in list order, and does nothing once all are open. The
        // chest is opened only if the room has a key and is past its waiting time.
        for (UIChest* chest : room->chests)
            if (!chest->isDone) {
                chest->OpenChest();
                Seconds(2.0f);
                return;
            }
    }
    UIChestRoom* room = nullptr;
};

TEST_F(ChestRoomTest, EnteringSpendsTheKeysAndChestsWaitUntilTheRoomIsReady) {
    Open(4);
    // 4 stored keys less the 3 for the visit leave 1. Those three are now counted by the room
    // itself, in its own collectedKeys.
    EXPECT_EQ(UIManager::GetModule<UIKeys>()->collectedKeys, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Keys"), 1) << "spent at once";
    room->chests[0]->OpenChest();
    EXPECT_FALSE(room->chests[0]->isDone) << "the first 1.5 s take no taps";
    Seconds(1.6f);
    // Read after the wait and just before the tap, so the difference is this one chest's payout.
    const int before = Money();
    room->chests[0]->OpenChest();
    Seconds(2.0f);
    EXPECT_EQ(room->collectedKeys, 2);
    // The amount a money chest shows is the amount paid.
    // A money chest pays the amount it shows (its text then counts down as
    // the coins fly to the balance).
    if (room->chests[0]->goldText->gameObject()->activeSelf()) {
        EXPECT_GT(room->chests[0]->chestTreasure.count, 0);
        EXPECT_EQ(Money(), before + room->chests[0]->chestTreasure.count);
    }
}

TEST_F(ChestRoomTest, OnEarlyLevelsTheLastKeyOfTheFirstSetFindsTheBestTreasure) {
    Open(3, 3);
    ASSERT_NE(room->bestTreasure, nullptr);
    const std::string best = room->bestTreasure->skinName;
    // The list is indexed by attempt. A 0 for the first set rules out luck, so a find at the third
    // chest can come only from the last-key rule.
    room->bestOdds = {0, 51, 100};  // only the last key's rule can find it
    Seconds(1.6f);
    OpenNext();
    OpenNext();
    EXPECT_FALSE(room->bestRewardDone);
    OpenNext();
    EXPECT_TRUE(room->bestRewardDone);
    UIToolObject* tool = UIManager::GetModule<UITools>()->GetTool(room->bestTreasure->toolName);
    EXPECT_TRUE(tool->toolUpgrades[tool->SkinIndex(best)]->unlocked);
    EXPECT_EQ(tool->currentTool, tool->SkinIndex(best)) << "worn at once";
    EXPECT_EQ(UIChestRoom::bestTotal > 0, true);
}

TEST_F(ChestRoomTest, TheBestTreasureOddsGrowWithEachSetAndItIsGivenOnce) {
    Open(3, 8);
    room->collectedKeys = 3;
    EXPECT_EQ(room->BestChance(8), 11);
    room->collectedKeys = 1;
    EXPECT_EQ(room->BestChance(8), 11) << "the last-key rule is for the first levels";
    // With one key left in the first set, an early level gives certainty. From the second set on,
    // the list decides even there: 51, then 100, and 0 past its end.
    EXPECT_EQ(room->BestChance(3), 100);
    room->attempt = 1;
    EXPECT_EQ(room->BestChance(3), 51);
    room->attempt = 2;
    EXPECT_EQ(room->BestChance(3), 100);
    room->attempt = 3;
    EXPECT_EQ(room->BestChance(3), 0);
    // The third set has odds of 100, so the next chest must hold the best treasure, and the one
    // after it would too if it could be given again.
    room->attempt = 2;
    room->collectedKeys = 3;
    Seconds(1.6f);
    OpenNext();
    EXPECT_TRUE(room->bestRewardDone);
    const int skins = UIManager::GetModule<UITools>()->WonSkins();
    OpenNext();
    EXPECT_EQ(UIManager::GetModule<UITools>()->WonSkins(), skins) << "given once a visit";
}

TEST_F(ChestRoomTest, VideosGiveTwoMoreSetsOfKeysThenTheRoomClosesByItself) {
    Open(3);
    int closed = 0;
    room->onChestRoomClose = [&closed] { ++closed; };
    Seconds(1.6f);
    for (int i = 0; i < 3; ++i)
        OpenNext();
    ASSERT_EQ(room->collectedKeys, 0);
    Seconds(1.0f);
    EXPECT_GT(room->GetKeyAD->transform()->localScale().x, 0.9f);
    VideosFail();
    room->AddKeys_Watch();
    EXPECT_EQ(room->collectedKeys, 0) << "a failed video leaves the offer";
    // VideosFail leaves a manager whose videos fail. With it removed, AddKeys_Watch grants its
    // keys at once.
    engine::DestroyImmediate(ADManager::instance->gameObject());
    for (int set = 1; set <= 2; ++set) {
        room->AddKeys_Watch();
        EXPECT_EQ(room->collectedKeys, 3);
        EXPECT_EQ(room->attempt, set);
        Seconds(0.5f);
        for (int i = 0; i < 3; ++i)
            OpenNext();
        Seconds(1.0f);
    }
    EXPECT_FALSE(HC::Core::Stage::actualStage->gameObject()->activeSelf())
        << "the level rests behind the room";
    // The ninth chest ends the visit: no key is left to buy and the room closes without a press.
    Seconds(3.0f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Shown<UIChestRoom>());
    EXPECT_TRUE(HC::Core::Stage::actualStage->gameObject()->activeSelf()) << "and is back after";
}

}  // namespace
