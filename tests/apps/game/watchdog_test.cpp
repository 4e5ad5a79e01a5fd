// No state a player cannot leave: the built-in player goes through every
// shipped level while the advertising network fails at random (loads that
// fail, shows that fail, advertisements closed as soon as they allow), and
// every run still ends, in a win or a failure, within three minutes of game
// time, with every end screen offering its way on.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/run_program.h"

namespace fs = std::filesystem;
using testsupport::ProgramResult;
using testsupport::ReadAll;
using testsupport::RunProgram;

namespace {
int ShippedStages() {
    std::string packs = ReadAll("assets/levels/packs.json");
    std::regex stage("\"stageNumber\"");
    return static_cast<int>(
        std::distance(std::sregex_iterator(packs.begin(), packs.end(), stage), {}));
}

double NumberAfter(const std::string& line, const std::string& key) {
    size_t at = line.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::stod(line.substr(at + key.size() + 3));
}
}  // namespace

TEST(WatchdogTest, EveryRunEndsWhateverTheAdvertisementsDo) {
    const int stages = ShippedStages();
    ASSERT_GT(stages, 0);
    // The quick placeholder closes itself; the window's waits for the built-in
    // player to touch its close control, as a person would.
    const std::pair<int, const char*> plays[] = {{1, "quick"}, {2, "window"}};
    for (auto [seed, ads] : plays) {
        fs::path dir = fs::temp_directory_path() /
                       ("cd-watchdog-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // A fresh folder plays the levels in order; failures replay one, so
        // twice as many runs as levels reach every level.
        const int runs = 2 * stages;
        ProgramResult r =
            RunProgram(CALORIE_DASH,
                       {"--headless", "--autoplay", "--ads", ads, "--ad-faults", "--runs",
                        std::to_string(runs), "--seed", std::to_string(seed), "--assets", "assets",
                        "--data-dir", (dir / "data").string()},
                       dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::istringstream lines(r.out);
        std::string line;
        int ended = 0;
        std::set<int> played;
        while (std::getline(lines, line)) {
            if (line.rfind("{\"run\":", 0) != 0) continue;
            ++ended;
            played.insert(static_cast<int>(NumberAfter(line, "stage")));
            EXPECT_LE(NumberAfter(line, "game_seconds"), 180.0) << line;
            EXPECT_EQ(line.find("\"stuck\""), std::string::npos) << line;
        }
        EXPECT_EQ(ended, runs) << "seed " << seed << ", " << ads;
        EXPECT_EQ(static_cast<int>(played.size()), stages) << "seed " << seed << ", " << ads;
        fs::remove_all(dir);
    }
}
