/*
 * Runs the lottery screen of the loaded scene: its drum of balls, a failed video and a granted
 * draw. Balls carry the names of skins, which ties the drum to RewardShop::LockedSkins and the
 * drawn prize to a shop slot. RunLottery has to come before WatchAD, and the checks follow at set
 * times because the button, the slow motion and the close depend on time passing.
 */
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "game/meta/rewards/reward_shop.h"
#include "game/meta/rewards/ui_lottery.h"
#include "game/meta/shop/ui_shop.h"
#include "game/ui/run_widgets/ui_perfect_button.h"
#include "tests/game/meta/rewards/rewards_fixture.h"

namespace {

class LotteryTest : public RewardsTest {
  protected:
    // The scene has to be loaded before the module can be fetched. A fatal failure here keeps the
    // test body from running, so the tests use the pointer without checking it again.
    void SetUp() override {
        RewardsTest::SetUp();
        LoadGame();
        lottery = UIManager::GetModule<UILottery>();
        ASSERT_NE(lottery, nullptr);
        ASSERT_NE(RewardShop::Loaded(), nullptr) << "the scene loads its shop";
        ASSERT_TRUE(lottery->CanOpen());
    }
    UILottery* lottery = nullptr;
};

TEST_F(LotteryTest, BallsOfLockedSkinsTumbleInsideTheTurningDrum) {
    ASSERT_TRUE(lottery->RunLottery());
    std::vector<engine::Rigidbody*> active;
    // Balls that are switched off carry no prize in this run and are left out of the checks.
    for (engine::Rigidbody* b : lottery->balls)
        if (b->gameObject()->activeSelf()) active.push_back(b);
    ASSERT_FALSE(active.empty());
    const auto locked = RewardShop::LockedSkins();
    for (engine::Rigidbody* b : active) {
        bool isLocked = false;
        for (const auto& s : locked)
            isLocked |= s.name == b->gameObject()->name();
        EXPECT_TRUE(isLocked) << b->gameObject()->name();
    }
    const engine::Vector3 start = active.front()->position();
    Seconds(2.0f);
    const engine::Vector3 centre = lottery->sphere->position();
    float moved = 0.0f;
    for (engine::Rigidbody* b : active) {
        EXPECT_LT(engine::Vector3::Distance(b->position(), centre), 3.3f) << "inside the drum";
        moved += engine::Vector3::Distance(b->position(), start);
    }
    EXPECT_GT(moved, 0.5f);
    // The decline button is timed: 2 s after the start it is dead, at 4.2 s it answers, and at 5.2
    // s its alpha has come to about one half.
    EXPECT_FALSE(lottery->noThanks->GetComponent<engine::Button>()->interactable());
    Seconds(2.2f);
    EXPECT_TRUE(lottery->noThanks->GetComponent<engine::Button>()->interactable());
    Seconds(1.0f);
    EXPECT_NEAR(lottery->noThanks->color().a, 0.5f, 0.05f);
}

TEST_F(LotteryTest, AFailedVideoClosesOnceAndGivesNothing) {
    int closed = 0;
    lottery->onLotteryClose = [&closed] { ++closed; };
    // The count is taken before the run, so an unlock by the failed video would show as one fewer.
    const size_t locked = RewardShop::LockedSkins().size();
    lottery->RunLottery();
    VideosFail();
    lottery->WatchAD();
    Seconds(1.5f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(RewardShop::LockedSkins().size(), locked);
    EXPECT_FALSE(Shown<UILottery>());
}

TEST_F(LotteryTest, TheDrawnSkinIsUnlockedInSlowMotionAndTimeRunsAgainAfter) {
    int closed = 0;
    lottery->onLotteryClose = [&closed] { ++closed; };
    lottery->RunLottery();
    Seconds(1.0f);
    lottery->WatchAD();  // no advertisement manager: granted
    Seconds(1.0f + 2.2f);
    EXPECT_NEAR(engine::Time::timeScale(), UILottery::kSlowMotion, 0.02f);
    ASSERT_FALSE(lottery->lastPrize.empty());
    // lastPrize is a name; looking it up in the shop proves that the item sold there is the one
    // unlocked.
    UIShopSlot* slot = RewardShop::Loaded()->GetItemSlot(lottery->lastPrize);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->item->unlocked);
    Seconds(2.5f);
    EXPECT_EQ(closed, 1);
    // The time scale is global, so a value left low would slow whatever runs after the lottery.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
