// The game as a player in a window meets it, played headless with the
// window's advertisements (--ads window) and a scripted finger: consent, two
// won levels (the first followed by an interstitial that is closed at its
// close control once its countdown ends), the rate-us prompt answered, a
// third level lost at a hole, revived with a rewarded video and won, and
// "done" through the screens after a win to the next level. The levels are
// this test's own (a straight one twice, then one with a hole), so the
// timings below stay true when the shipped levels change.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/data.h"
#include "engine/prefs/player_prefs.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;
using testsupport::ProgramResult;
using testsupport::RunProgram;

namespace {

// Where the controls are, in viewport units (origin bottom-left) of the
// 1080 x 1920 layout.
struct Spot {
    float x, y;
};
const std::map<std::string, Spot> kSpots = {
    {"accept", {0.5f, 0.365f}},   // the consent panel's ACCEPT
    {"start", {0.5f, 0.172f}},    // anywhere on the start screen; here where "done" is too
    {"done", {0.5f, 0.172f}},     // the finish's CONTINUE
    {"next", {0.5f, 0.289f}},     // CONTINUE of the screens after a win (skin, league)
    {"close", {0.922f, 0.956f}},  // the advertisement's corner, away from its card
    {"star", {0.648f, 0.531f}},   // the fourth star of the rate-us prompt
    {"rate", {0.5f, 0.417f}},     // its RATE
    {"revive", {0.5f, 0.344f}},   // REVIVE
};

// Seconds after the start at which the finger taps each spot. Taps come in
// rows where a spot is harmless whatever shows, so a little drift in the
// screens' timing changes nothing; none lands on an advertisement's card
// while one shows (that would be a click), and one REVIVE opens the video.
const std::vector<std::pair<std::string, std::vector<float>>> kPlan = {
    {"accept", {2.0f}},
    {"start", {5.0f}},                       // level 1, won at ~21.9 s: an interstitial
    {"close", {27.2f, 27.7f, 28.2f}},        // its countdown ends at ~26.9 s
    {"done", {29.5f, 30.0f, 30.5f, 31.0f}},  // the finish's CONTINUE
    {"next", {31.5f, 32.0f, 32.5f, 33.0f, 33.5f, 34.0f}},  // skin, league, level 2
    {"star", {52.3f, 52.8f}},                // won at ~49.9 s; the prompt is up at ~51.8 s
    {"rate", {53.3f, 53.8f}},                // lit once a star is chosen
    {"done", {54.5f, 55.0f, 55.5f, 56.0f}},  // CONTINUE, once the prompt is answered
    {"next", {56.5f, 57.0f, 57.5f, 58.0f, 58.5f, 59.0f}},  // skin, league, level 3
    {"revive", {65.5f}},                     // lost at the hole at ~63.3 s: the rewarded video
    {"close", {73.8f, 74.3f, 74.8f}},        // may close at ~73.6 s
    {"done", {90.0f, 90.5f, 91.0f, 91.5f}},  // level 3 won at ~87.7 s
    {"next", {92.0f, 92.5f}},                // skin, league; level 4's start screen waits
};

class WindowFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cd-window-flow-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // The shipped assets with this test's levels in place of the shipped ones.
        fs::copy("assets", dir / "assets", fs::copy_options::recursive);
        fs::remove_all(dir / "assets" / "levels");
        fs::copy("tests/apps/game/window_flow_levels", dir / "assets" / "levels");
        std::ofstream script(dir / "input.txt");
        for (const auto& [spot, times] : kPlan)
            for (float t : times) {
                const Spot s = kSpots.at(spot);
                script << t << " down " << s.x << ' ' << s.y << '\n'
                       << t + 0.05f << " up " << s.x << ' ' << s.y << '\n';
            }
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        fs::remove_all(dir);
    }
    struct Event {
        std::string name, result, placement;
        int level = 0, rating = -1, continues = -1;
    };
    std::vector<Event> Events() const {
        std::vector<Event> out;
        std::ifstream in(dir / "data" / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto e = engine::DataNode::Parse(line);
            if (!e) continue;
            const engine::DataNode& p = (*e)["parameters"];
            Event ev{(*e)["name"].AsString(), p["result"].AsString(), p["placement"].AsString()};
            ev.level = p["level_number"].AsInt(0);
            ev.rating = p["rate_result"].AsInt(-1);
            ev.continues = p["continue"].AsInt(-1);
            out.push_back(ev);
        }
        return out;
    }
    fs::path dir;
};

TEST_F(WindowFlowTest, ThreeLevelsAFailureARevivedWinAndTheRateUsPromptWithWindowAds) {
    ProgramResult r = RunProgram(
        CALORIE_DASH,
        {"--headless", "--ads", "window", "--assets", (dir / "assets").string(), "--data-dir",
         (dir / "data").string(), "--input", (dir / "input.txt").string(), "--frames", "5760"},
        dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The run as the analytics saw it, in order.
    std::vector<std::string> flow;
    int clicks = 0, watched = 0;
    bool rewardWatched = false;
    for (const Event& e : Events()) {
        if (e.name == "level_start") flow.push_back("start " + std::to_string(e.level));
        if (e.name == "level_finish")
            flow.push_back(e.result + " " + std::to_string(e.level) + " (" +
                           std::to_string(e.continues) + " revives)");
        if (e.name == "rate_us") flow.push_back("rated " + std::to_string(e.rating));
        if (e.name == "video_ads_watch") {
            clicks += e.result == "clicked";
            watched += e.result == "watched";
            rewardWatched |= e.placement == "revive_screen" && e.result == "watched";
        }
    }
    EXPECT_EQ(flow, (std::vector<std::string>{"start 1", "win 1 (0 revives)", "start 2",
                                              "win 2 (0 revives)", "rated 4", "start 3",
                                              "fail 3 (0 revives)", "win 3 (1 revives)"}))
        << r.err;
    EXPECT_EQ(clicks, 0) << "no touch became a click on an advertisement";
    EXPECT_TRUE(rewardWatched) << "the revive was paid with a watched rewarded video";
    EXPECT_GE(watched, 3) << "the banner, the finish's interstitial and the rewarded video";

    // Where a player would be: on the next level's start screen, with what
    // was won kept.
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir / "data"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Stage"), 4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("RateUs_Attempts"), 3) << "a rating ends the prompts";
    EXPECT_GE(engine::PlayerPrefs::GetInt("moneys"), 30) << "three paid wins";
}

// The built-in player meets the same advertisements: it waits for each close
// control and touches it, and never touches an advertisement itself.
TEST_F(WindowFlowTest, TheBuiltInPlayerWinsTwelveRunsClosingEveryWindowAdvertisement) {
    ProgramResult r =
        RunProgram(CALORIE_DASH,
                   {"--headless", "--autoplay", "--ads", "window", "--runs", "12", "--seed", "1",
                    "--assets", "assets", "--data-dir", (dir / "data").string()},
                   dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const size_t summary = r.out.find("{\"summary\"");
    ASSERT_NE(summary, std::string::npos) << r.out;
    auto line = engine::DataNode::Parse(r.out.substr(summary, r.out.find('\n', summary) - summary));
    ASSERT_TRUE(line);
    EXPECT_EQ((*line)["summary"]["wins"].AsInt(), 12) << r.out;
    int ads = 0;
    for (const Event& e : Events()) {
        if (e.name != "video_ads_watch") continue;
        ++ads;
        EXPECT_TRUE(e.result == "watched" || e.result == "canceled")
            << e.placement << ": " << e.result;
    }
    EXPECT_GE(ads, 6) << "interstitials met on the way";
}

}  // namespace
