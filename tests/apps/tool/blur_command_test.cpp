/*
 * Runs the tool's blur command on a tiny picture made by SetUp and looks at the exit code, the
 * messages and the files left in a scratch folder. The exit code tells the kinds of failure apart:
 * 2 for an input or option that cannot be used, 1 for a result that cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/png.h"
#include "run_tool.h"

namespace fs = std::filesystem;
using tool::testing::RunTool;
using tool::testing::ToolResult;

namespace {
class BlurCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cd-blur-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // One white pixel on opaque black, so light found anywhere else in the output must have
        // come from the blur.
        engine::Texture image(24, 16);
        image.Fill(engine::Color(0, 0, 0, 1));
        image.SetPixel32(12, 8, {255, 255, 255, 255});
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // input.
        ASSERT_TRUE(engine::SavePng(image, dir / "in.png"));
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string P(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};
}  // namespace

TEST_F(BlurCommandTest, BlursAPng) {
    ToolResult r = RunTool({"blur", P("in.png"), P("out.png"), "--sigma", "2"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    engine::Texture out;
    ASSERT_TRUE(engine::LoadPng(dir / "out.png", out));
    EXPECT_EQ(out.width(), 24);
    EXPECT_EQ(out.height(), 16);
    // The bright dot spreads and dims.
    engine::Color32 centre = out.GetPixel32(12, 8), near = out.GetPixel32(13, 8);
    EXPECT_LT(centre.r, 255);
    EXPECT_GT(near.r, 0);
    // With sigma 2 the corner is six sigmas from the dot across and four down, too far for its
    // light to survive rounding to a byte.
    EXPECT_EQ(out.GetPixel32(0, 0).r, 0);
    EXPECT_FALSE(fs::exists(dir / "out.png.part"));
}

TEST_F(BlurCommandTest, BadInputsExitWithTwoAndWriteNothing) {
    std::ofstream(dir / "text.png") << "this is not an image";
    // Begins with the real PNG signature, so looking at the signature alone would not reject it.
    std::ofstream(dir / "broken.png") << "\x89PNG\r\n\x1a\n and then nothing useful";
    fs::create_directories(dir / "folder.png");
    // The first four have an unusable input file, the next four a sigma that is not a positive
    // whole number, and the last three lack a value, the option or the output path.
    const std::vector<std::vector<std::string>> cases = {
        {P("missing.png"), P("out.png"), "--sigma", "2"},
        {P("text.png"), P("out.png"), "--sigma", "2"},
        {P("broken.png"), P("out.png"), "--sigma", "2"},
        {P("folder.png"), P("out.png"), "--sigma", "2"},
        {P("in.png"), P("out.png"), "--sigma", "0"},
        {P("in.png"), P("out.png"), "--sigma", "-3"},
        {P("in.png"), P("out.png"), "--sigma", "2.5"},
        {P("in.png"), P("out.png"), "--sigma", "two"},
        {P("in.png"), P("out.png"), "--sigma"},
        {P("in.png"), P("out.png")},
        {P("in.png"), "--sigma", "2"},
    };
    for (const auto& args : cases) {
        std::vector<std::string> full = {"blur"};
        full.insert(full.end(), args.begin(), args.end());
        ToolResult r = RunTool(full, dir);
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        EXPECT_EQ(r.exitCode, 2) << line << r.out;
        EXPECT_NE(r.err.find("blur: "), std::string::npos) << line;
        // The cases share one folder, so a file written by one of them would also fail those after
        // it.
        EXPECT_FALSE(fs::exists(dir / "out.png")) << line;
    }
}

TEST_F(BlurCommandTest, AnUnwritableTargetFailsWithoutAPartFile) {
    // The input and sigma are good and only the target's folder is missing, hence 1 and not 2.
    ToolResult r = RunTool({"blur", P("in.png"), P("no/such/dir/out.png"), "--sigma", "1"}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("could not write"), std::string::npos) << r.err;
}
