/*
 * Plays twelve automatic runs on a copy of the shipped assets whose prize schedule has been made
 * denser, then checks the outcome from two sides. The summary the program prints gives the counts
 * and the money totals, while the analytics file shows which gifts, video placements and unlocks
 * were reported on the way. The fixture must rewrite the schedule before the program starts, since
 * the test passes that copy as its assets folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/data.h"
#include "tests/support/autoplay_summary.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;
using testsupport::ProgramResult;
using testsupport::RunProgram;

namespace {
// The built-in player over a few runs of the shipped game, with a schedule
// that brings every reward game within them.
class RewardGamesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cd-rewards-autoplay-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // The schedule is edited in this copy, so the shipped prizes stay as they are for the
        // other tests.
        fs::copy("assets", dir / "assets", fs::copy_options::recursive);
        std::ifstream in(dir / "assets" / "prizes.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string prizes = text.str();
        // If the key is absent, the search below starts at npos and finds nothing either, so the
        // one assertion covers both markers.
        const size_t from = prizes.find("\"schedule\"");
        // The schedule ends where the wheel's own table begins.
        const size_t to = prizes.find("\"wheel\": {\n    \"spinsCount\"", from);
        // A fatal failure in SetUp skips the test body, so the game never plays with an unchanged
        // schedule.
        ASSERT_NE(to, std::string::npos);
        // The replaced span stops just before the wheel's own key, which is why the new text ends
        // with a comma. Twelve wins would bring a game set to every 3 wins round four times, which
        // leaves room for some lost runs.
        prizes.replace(from, to - from, R"("schedule": {
            "chestRoomKeys": 3, "wheel": {"everyWins": 2}, "dailyWheelHours": 24,
            "lottery": {"everyWins": 3}, "roulette": {"everyWins": 2},
            "moneyGift": {"levels": [2]}, "exposedGift": {"levels": [4]}},
          )");
        std::ofstream(dir / "assets" / "prizes.json") << prizes;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};
}  // namespace

TEST_F(RewardGamesTest, TheBuiltInPlayerMeetsEveryGameAndTheMoneyAddsUp) {
    ProgramResult r =
        RunProgram(CALORIE_DASH,
                   {"--headless", "--autoplay", "--runs", "12", "--seed", "1", "--assets",
                    (dir / "assets").string(), "--data-dir", (dir / "data").string()},
                   dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::optional<engine::DataNode> summary = testsupport::AutoplaySummary(r.out);
    ASSERT_TRUE(summary) << r.out;
    for (const char* game : {"chest_rooms", "wheel_spins", "lotteries", "roulettes", "gifts",
                             "tool_skins", "offline_paid"})
        EXPECT_GE((*summary)[game].AsInt(), 1) << game << " in " << summary->Dump();
    // The data folder starts empty, so the balance must be exactly what was earned less what was
    // spent; a payment missing from either total breaks the equality.
    EXPECT_EQ((*summary)["money"].AsNumber(),
              (*summary)["earned"].AsNumber() - (*summary)["spent"].AsNumber());

    std::ifstream in(dir / "data" / "analytics.jsonl");
    // Sets drop repeats: the checks below ask whether a kind occurred, not how often.
    std::set<std::string> gifts, placements, unlocks;
    for (std::string line; std::getline(in, line);) {
        auto event = engine::DataNode::Parse(line);
        if (!event) continue;
        const std::string name = (*event)["name"].AsString();
        engine::DataNode p = (*event)["parameters"];
        if (name == "gift_opened") gifts.insert(p["gift_type"].AsString());
        if (name == "video_ads_started") placements.insert(p["placement"].AsString());
        if (name == "skin_unlock") unlocks.insert(p["skin_type"].AsString());
    }
    EXPECT_TRUE(gifts.count("chestroom") && gifts.count("moneygift") && gifts.count("exposedgift"));
    // These are places where a video must have started, which the summary's counts do not tell.
    for (const char* placement :
         {"fortune_wheel", "chest_room", "lottery", "offline_earnings", "uigift"})
        EXPECT_TRUE(placements.count(placement)) << placement;
    EXPECT_TRUE(unlocks.count("tool_skin"));
}
