#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "run_tool.h"

namespace fs = std::filesystem;
using tool::testing::RunTool;
using tool::testing::ToolResult;

namespace {
// A copy of the shipped levels in a folder of its own, to break on purpose.
class LevelsCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cd-levels-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::create_directories(dir / "assets");
        fs::copy("assets/levels", dir / "assets" / "levels", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / "assets" / "levels" / name) << text;
    }
    fs::path dir;
};
}  // namespace

TEST_F(LevelsCheckTest, ShippedLevelsPass) {
    ToolResult r = RunTool({"levels", "check", "assets"}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("0 problems"), std::string::npos);
}

TEST_F(LevelsCheckTest, NamesTheBrokenFileAndPlace) {
    Write(
        "level_02.json",
        R"({"finishType": "Weight", "sections": [{"type": "Bridge", "points": [[0,0,0],[0,0,9]]}]})");
    Write("level_03.json", "{ not json");
    Write("level_04.json",
          R"({"finishType": "Weight", "sections": [{"type": "Default", "points": [[0,0,0],[0,0,9]],
        "objects": [{"name": "x", "distance": 3, "templates": ["NoSuchThing"]}]}]})");
    ToolResult r = RunTool({"levels", "check", (dir / "assets").string()}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("level_02.json/sections/0/type"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level_03.json: not valid JSON"), std::string::npos) << r.out;
    EXPECT_NE(
        r.out.find(
            "level_04.json/sections/0/objects/0/templates/0: no template named 'NoSuchThing'"),
        std::string::npos)
        << r.out;
}

TEST_F(LevelsCheckTest, PackPathsMustStayInsideTheAssets) {
    Write("packs.json", R"({"outType": "Mix", "packs": [{"name": "a", "stages": [
        {"stageNumber": 1, "path": "Assets/Resources/../../../etc/passwd"},
        {"stageNumber": 2, "path": "Assets/Levels/level_01.prefab"},
        {"stageNumber": 3, "path": "Assets/Resources/Levels/missing.prefab"}]}]})");
    ToolResult r = RunTool({"levels", "check", (dir / "assets").string()}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("packs.json/packs/0/stages/0/path"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("packs.json/packs/0/stages/1/path"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("no level file levels/missing.json"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("no playable stage"), std::string::npos) << r.out;
}
