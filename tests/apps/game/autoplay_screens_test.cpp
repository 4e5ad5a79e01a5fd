#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/data.h"
#include "engine/render/png.h"
#include "engine/render/texture.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;
using testsupport::ProgramResult;
using testsupport::RunProgram;

namespace {
class AutoplayScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("cd-autoplay-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }
    ProgramResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--assets", "assets", "--seed", "1", "--data-dir",
                                   (dir / "data").string()});
        return RunProgram(CALORIE_DASH, args, dir);
    }
    fs::path dir;
};
}  // namespace

// Each run sends one start and ends in one finish; a revived run sends its
// failure, then goes on to another finish without a second start.
TEST_F(AutoplayScreensTest, EveryRunLeavesALevelStartAndAFinish) {
    ProgramResult r = Run({"--autoplay", "--runs", "12"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(dir / "data" / "analytics.jsonl");
    ASSERT_TRUE(in) << "no analytics file";
    int starts = 0, finishes = 0;
    std::string last;  // "start", or the last finish's result
    for (std::string line; std::getline(in, line);) {
        auto event = engine::DataNode::Parse(line);
        ASSERT_TRUE(event) << line;
        std::string name = (*event)["name"].AsString();
        if (name == "level_start") {
            EXPECT_NE(last, "start") << "a start without a finish";
            ++starts;
            last = "start";
        } else if (name == "level_finish") {
            EXPECT_TRUE(last == "start" || last == "fail") << "a finish after " << last;
            ++finishes;
            last = (*event)["parameters"]["result"].AsString();
        }
    }
    EXPECT_GE(starts, 12);
    EXPECT_GE(finishes, starts);
}

TEST_F(AutoplayScreensTest, AScreenshotOfARunShowsTrackRunnerAndScreen) {
    fs::path shot = dir / "run.png";
    ProgramResult r = Run({"--autoplay", "--screenshot", shot.string(), "--at", "9"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    engine::Texture image;
    ASSERT_TRUE(engine::LoadPng(shot, image));
    ASSERT_EQ(image.width(), 540);
    ASSERT_EQ(image.height(), 960);
    // The sky at the top, the road in the lower half and the runner near the
    // middle of the lower half differ; the run screen puts its bar at the top.
    engine::Color sky = image.GetPixel(270, 900);
    engine::Color road = image.GetPixel(270, 60);
    auto differs = [](engine::Color a, engine::Color b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.15f;
    };
    EXPECT_TRUE(differs(sky, road));
    int runnerPixels = 0;
    for (int y = 250; y < 450; y += 4)
        for (int x = 200; x < 340; x += 4)
            if (differs(image.GetPixel(x, y), road)) ++runnerPixels;
    EXPECT_GT(runnerPixels, 20);
}
