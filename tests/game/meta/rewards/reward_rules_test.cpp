/*
 * Tests the rules behind the reward games without opening their screens. WeightedDraw turns
 * chances into a list of indices and picks one from it; RewardPlan decides after a win which game
 * is due, using a schedule, running counters and flags for what can be shown. AfterWin changes the
 * counters it is given, so the order of calls within a test matters. The last test reads the
 * shipped tables and checks how a level list runs on past its end.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/meta/rewards/prize_tables.h"
#include "game/meta/rewards/reward_plan.h"
#include "game/meta/rewards/weighted_draw.h"
#include "game/meta/tools/tool_catalog.h"
#include "tests/game/core/game_fixture.h"

namespace {

struct Prize {
    std::string name;
    float chance;
};
float ChanceOf(const Prize& p) {
    return p.chance;
}
// Returns indices into prizes, repeated by weight. The banned names come as one comma-separated
// string.
std::vector<int> List(const std::vector<Prize>& prizes, const std::string& banned = "") {
    return WeightedDraw::DrawList(
        prizes, WeightedDraw::Banned(banned), [](const Prize& p) { return p.name; }, ChanceOf);
}

TEST(WeightedDrawTest, APrizeEntersOnceForEveryStepItsChanceExceeds) {
    const std::vector<Prize> prizes = {{"A", 1}, {"B", 2.5f}, {"C", 0}};
    // A chance of 1 exceeds step 0 and enters once; 2.5 exceeds 0, 1 and 2 and enters three times;
    // 0 exceeds nothing.
    EXPECT_EQ(List(prizes), (std::vector<int>{0, 1, 1, 1}));
    std::map<int, int> wins;
    for (int i = 0; i < 4000; ++i)
        ++wins[WeightedDraw::Draw(List(prizes))];
    // One entry in four is A's. Over 4000 draws the spread is about 0.007, so a margin of 0.03
    // leaves random failures very unlikely.
    EXPECT_NEAR(wins[0] / 4000.0, 0.25, 0.03);
    EXPECT_NEAR(wins[1] / 4000.0, 0.75, 0.03);
    EXPECT_EQ(wins.count(2), 0u);
}

TEST(WeightedDrawTest, BannedPrizesNeverWinAndAnEmptyListDrawsNothing) {
    const std::vector<Prize> prizes = {{"A", 1}, {"B", 1}, {"C", 2}};
    std::map<int, int> wins;
    // The empty entry and the unknown X must ban nothing, which leaves A and B with one entry
    // each.
    for (int i = 0; i < 2000; ++i)
        ++wins[WeightedDraw::Draw(List(prizes, "C,,X"))];
    EXPECT_EQ(wins.count(2), 0u);
    EXPECT_NEAR(wins[0] / 2000.0, 0.5, 0.05);
    // -1 stands for no prize, whether the prizes were banned or have no chance; callers must test
    // for it before using it as an index.
    EXPECT_EQ(WeightedDraw::Draw(List(prizes, "A,B,C")), -1);
    EXPECT_EQ(WeightedDraw::Draw(List({{"Z", 0}})), -1);
    // A huge chance is held to the most entries a prize may have.
    EXPECT_EQ(List({{"Big", 1e9f}}).size(), static_cast<size_t>(WeightedDraw::kMostEntries));
}

class RewardPlanTest : public GameFixture {
  protected:
    RewardSchedule schedule;
    RewardCounters counters;
    RewardChances all{true, true, true, true, true};
    void SetUp() override {
        GameFixture::SetUp();
        schedule.wheel = {4};
        schedule.lottery = {6};
        schedule.roulette = {5};
        // Levels 5 and 13, then one every 8 levels: 21, 29 and so on.
        schedule.moneyGift = {{5, 13}, 8};
        schedule.exposedGift = {{9}, 0};
    }
};

TEST_F(RewardPlanTest, GiftsComeAtTheirLevelsAndTheOthersWhenDue) {
    RewardChances none;
    EXPECT_EQ(RewardPlan::AfterWin(schedule, 5, counters, none).game, RewardGame::MoneyGift);
    // 21 is 13 + 8, beyond the listed levels; 20 falls between two steps.
    EXPECT_EQ(RewardPlan::AfterWin(schedule, 21, counters, none).game, RewardGame::MoneyGift);
    EXPECT_EQ(RewardPlan::AfterWin(schedule, 20, counters, none).game, RewardGame::None);
    // An exposed gift with nothing to give is not offered.
    EXPECT_EQ(RewardPlan::AfterWin(schedule, 9, counters, none).game, RewardGame::None);
    EXPECT_EQ(RewardPlan::AfterWin(schedule, 9, counters, all).game, RewardGame::ExposedGift);
    // The calls above worked on the same counters, so the count of wins starts again from zero.
    counters = {};
    std::vector<RewardGame> games;
    // Level 101 is 13 + 11 * 8, a money gift level, yet the wheel still comes on the fourth win: a
    // win that brings a gift moves the counters too.
    for (int level = 100; level < 112; ++level)
        games.push_back(RewardPlan::AfterWin(schedule, level, counters, all).game);
    // Wins 4, 5 and 6 bring the wheel, the roulette and the lottery; one a win.
    EXPECT_EQ(games[3], RewardGame::Wheel);
    // The wheel's turn one win earlier did not reset the other counters, or the roulette would not
    // be due here.
    EXPECT_EQ(games[4], RewardGame::Roulette);
    EXPECT_EQ(games[5], RewardGame::Lottery);
    EXPECT_EQ(games[0], RewardGame::None);
}

TEST_F(RewardPlanTest, AGameThatCannotShowStaysDueAndTheChestRoomComesBeside) {
    RewardChances noWheel = all;
    noWheel.wheel = false;
    // One win short of the wheel's 4. Levels 200 and 202 are no gift levels, so the counters alone
    // decide.
    counters.wheel = 3;
    RewardOffer offer = RewardPlan::AfterWin(schedule, 200, counters, noWheel);
    EXPECT_EQ(offer.game, RewardGame::None);
    EXPECT_TRUE(offer.chestRoom);
    // The win was counted although the wheel could not show, and the count was not reset. The next
    // win reaches 5, still past 4, and brings it.
    EXPECT_EQ(counters.wheel, 4);
    offer = RewardPlan::AfterWin(schedule, 202, counters, all);
    EXPECT_EQ(offer.game, RewardGame::Wheel);
    EXPECT_EQ(counters.wheel, 0);
}

TEST_F(RewardPlanTest, StoredCountsAreReadEntryByEntry) {
    engine::LogCapture log;
    // A bad entry costs only itself: the negative and the oversized lottery counts leave 0, and
    // the good roulette entry after the bad one still counts. The string as a whole gives one
    // warning.
    RewardCounters c = RewardPlan::Decode(
        "wheel&3,lottery&-2,roulette&x,ghost&4,,junk,lottery&99999999999,roulette&2");
    EXPECT_EQ(c.wheel, 3);
    EXPECT_EQ(c.lottery, 0);
    EXPECT_EQ(c.roulette, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(RewardPlan::Decode(RewardPlan::Encode({7, 1, 2})).wheel, 7);
}

TEST(PrizeTablesTest, TheShippedTablesReadCleanAndAtLevelsRunOn) {
    std::vector<std::string> problems;
    // The tools are read first because the prize tables are read against them; both readers add to
    // the same list of problems.
    ToolCatalog tools = ToolCatalog::Read(ToolCatalog::kAsset, problems);
    PrizeTables t = PrizeTables::Read(PrizeTables::kAsset, tools, nullptr, problems);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_FALSE(t.wheel.treasures.empty());
    EXPECT_EQ(t.offline.videoFactor, 3);
    AtLevels at{{5, 13}, 8};
    EXPECT_TRUE(at.Offers(13));
    // 29 = 13 + 2 * 8. 25 is 12 past the last listed level, no multiple of 8, and 1 lies before
    // the first.
    EXPECT_TRUE(at.Offers(29));
    EXPECT_FALSE(at.Offers(25));
    EXPECT_FALSE(at.Offers(1));
}

}  // namespace
