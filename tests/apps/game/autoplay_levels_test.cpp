/*
 * Plays 24 automatic runs in a separate game process and checks the JSON lines it prints. Run
 * lines are counted and checked for their fields, and the finishes they name are compared with
 * those found in the level files. The relative assets path means the test must start in the folder
 * that holds assets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/data.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;
using testsupport::ProgramResult;
using testsupport::RunProgram;

namespace {
// The finish types the shipped levels use, read from their files.
std::set<std::string> LevelFinishTypes(const fs::path& levels) {
    std::set<std::string> types;
    for (const auto& entry : fs::directory_iterator(levels)) {
        // The pack list lies among the levels but is not one, so it must not add a finish type.
        if (entry.path().extension() != ".json" || entry.path().filename() == "packs.json")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        auto level = engine::DataNode::Parse(text.str());
        if (level) types.insert((*level)["finishType"].AsString());
    }
    return types;
}
}  // namespace

// The built-in player runs the shipped levels through restarts: it must win
// most runs and meet every kind of finish on the way.
TEST(AutoplayLevelsTest, TwentyFourRunsAreMostlyWonAndReachEveryFinish) {
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("cd-autoplay-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    ProgramResult r = RunProgram(CALORIE_DASH,
                                 {"--headless", "--autoplay", "--runs", "24", "--seed", "1",
                                  "--assets", "assets", "--data-dir", (dir / "data").string()},
                                 dir);
    // Removed before the assertion, which would leave the function on failure; the output is
    // already in r.
    fs::remove_all(dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    int runs = 0, wins = 0, summaries = 0;
    std::set<std::string> finishes;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        auto node = engine::DataNode::Parse(line);
        if (!node) continue;
        if (node->Has("summary")) {
            ++summaries;
            engine::DataNode s = (*node)["summary"];
            EXPECT_EQ(s["runs"].AsNumber(), 24);
            for (const char* key : {"wins", "fails", "game_seconds", "wall_seconds", "sim_speed"})
                EXPECT_TRUE(s.Has(key)) << key;
            continue;
        }
        if (!node->Has("run")) continue;
        ++runs;
        for (const char* key : {"run", "level", "finish", "result", "calories", "body_type",
                                "money", "keys", "progress", "game_seconds"})
            EXPECT_TRUE(node->Has(key)) << key << " in " << line;
        // The counter has just been raised, so run numbers must start at 1 and have no gaps.
        EXPECT_EQ((*node)["run"].AsNumber(), runs);
        if ((*node)["result"].AsString() == "win") ++wins;
        finishes.insert((*node)["finish"].AsString());
    }
    EXPECT_EQ(runs, 24) << r.out;
    EXPECT_EQ(summaries, 1);
    // At least 80 percent in whole numbers: 20 wins give 200 against 192 and pass, 19 give 190 and
    // fail.
    EXPECT_GE(wins * 10, runs * 8) << r.out;
    std::set<std::string> expected = LevelFinishTypes(fs::path("assets") / "levels");
    // Without this count, an empty set would let the loop below pass with nothing checked.
    EXPECT_EQ(expected.size(), 4u);
    for (const std::string& type : expected)
        EXPECT_TRUE(finishes.count(type)) << type;
}
