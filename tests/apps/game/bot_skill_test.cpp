// The built-in player's skill: the same seed plays the same way at any
// skill, a clumsy player plays differently from a perfect one, and a skill
// outside 0..1 is refused.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_program.h"

namespace fs = std::filesystem;
using testsupport::ProgramResult;
using testsupport::RunProgram;

namespace {

std::string Lines(const fs::path& dir, const std::string& skill, const std::string& seed) {
    fs::remove_all(dir / "data");
    ProgramResult r = RunProgram(
        CALORIE_DASH,
        {"--headless", "--autoplay", "--runs", "3", "--level", "6", "--seed", seed, "--bot-skill",
         skill, "--assets", "assets", "--data-dir", (dir / "data").string()},
        dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out.substr(0, r.out.find("{\"summary\""));
}

TEST(BotSkillTest, TheSameSeedPlaysTheSameAndSkillChangesThePlay) {
    fs::path dir = fs::temp_directory_path() / ("cd-skill-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string clumsy = Lines(dir, "0.3", "4");
    EXPECT_EQ(Lines(dir, "0.3", "4"), clumsy);
    EXPECT_NE(Lines(dir, "1", "4"), clumsy);
    EXPECT_NE(Lines(dir, "0.3", "5"), clumsy);
    for (const char* bad : {"-0.1", "1.5", "high"}) {
        ProgramResult r = RunProgram(CALORIE_DASH, {"--headless", "--bot-skill", bad}, dir);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.err.find("--bot-skill needs a number from 0 to 1"), std::string::npos);
    }
    fs::remove_all(dir);
}

}  // namespace
