/*
 * Runs the tool's levels check and settings check on the shipped assets, which must pass, and on
 * copies broken on purpose, which must give exit code 1 and a message for each expected problem.
 * SetUp makes a fresh copy of the levels for each test, and the tests overwrite single files in it
 * before starting the tool. Messages are matched by file name followed by the path of keys and
 * indices to the bad value.
 */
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
        // Only the levels are copied, so a test that needs another asset has to bring it itself.
        // The relative path requires the tests to start in the folder that holds assets.
        fs::copy("assets/levels", dir / "assets" / "levels", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Replaces the whole file or creates it, and closes it before returning, so the tool sees the
    // full text. The text is not checked, since many tests want it broken.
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
    // Three files are broken in three ways and checked in one run, so a bad file must not keep the
    // others from being reported.
    Write(
        "level_02.json",
        R"({"finishType": "Weight", "sections": [{"type": "Bridge", "points": [[0,0,0],[0,0,9]]}]})");
    Write("level_03.json", "{ not json");
    Write("level_04.json",
          R"({"finishType": "Weight", "sections": [{"type": "Default", "points": [[0,0,0],[0,0,9]],
        "objects": [{"name": "x", "distance": 3, "templates": ["NoSuchThing"]}]}]})");
    ToolResult r = RunTool({"levels", "check", (dir / "assets").string()}, dir);
    EXPECT_EQ(r.exitCode, 1);
    // Reads as the file, then the way down to the value: the type of the first section (index 0).
    EXPECT_NE(r.out.find("level_02.json/sections/0/type"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level_03.json: not valid JSON"), std::string::npos) << r.out;
    EXPECT_NE(
        r.out.find(
            "level_04.json/sections/0/objects/0/templates/0: no template named 'NoSuchThing'"),
        std::string::npos)
        << r.out;
}

TEST_F(LevelsCheckTest, PackPathsMustStayInsideTheAssets) {
    // The first path climbs out of the assets, the second is not under Assets/Resources, and the
    // third is well formed but has no file.
    Write("packs.json", R"({"outType": "Mix", "packs": [{"name": "a", "stages": [
        {"stageNumber": 1, "path": "Assets/Resources/../../../etc/passwd"},
        {"stageNumber": 2, "path": "Assets/Levels/level_01.prefab"},
        {"stageNumber": 3, "path": "Assets/Resources/Levels/missing.prefab"}]}]})");
    ToolResult r = RunTool({"levels", "check", (dir / "assets").string()}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("packs.json/packs/0/stages/0/path"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("packs.json/packs/0/stages/1/path"), std::string::npos) << r.out;
    // The message shows how a pack path is mapped: Assets/Resources/Levels/missing.prefab becomes
    // levels/missing.json.
    EXPECT_NE(r.out.find("no level file levels/missing.json"), std::string::npos) << r.out;
    // Follows from the three errors above, as no stage is left to play.
    EXPECT_NE(r.out.find("no playable stage"), std::string::npos) << r.out;
}

TEST_F(LevelsCheckTest, HostileFilesAreReportedNotFatal) {
    // A number beyond a double in a level and in the packs file, a symlink
    // loop in the folder, and a level that holds itself.
    Write(
        "level_02.json",
        R"({"finishType": "Weight", "sections": [{"type": "Default", "points": [[0,0,0],[0,0,1e400]]}]})");
    Write("level_03.json", R"({"finishType": "Weight", "runner": {"template": "Levels/level_03"},
        "sections": [{"type": "Default", "points": [[0,0,0],[0,0,9]]}]})");
    // The link's target is its own name, so following it never reaches a file.
    fs::create_symlink("loop.json", dir / "assets" / "levels" / "loop.json");
    std::ofstream(dir / "assets" / "levels" / "packs.json") << R"({"levelsLoopCount": 1e400})";
    ToolResult r = RunTool({"levels", "check", (dir / "assets").string()}, dir);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // 1e400 is correct JSON syntax, but the largest double is about 1.8e308, so the file is
    // refused while parsing and no field is named.
    EXPECT_NE(r.out.find("level_02.json: not valid JSON"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level_03.json/runner/template: names the level 'Levels/level_03'"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("packs.json: not valid JSON"), std::string::npos) << r.out;
}

namespace {
// A suite name of its own for the settings tests, with the scratch folder of the level tests.
class SettingsCheckTest : public LevelsCheckTest {};
}  // namespace

TEST_F(SettingsCheckTest, NamesEveryBadFieldAndPassesTheShippedFile) {
    // The shipped file is checked first, from the same folder, so the failures below can only come
    // from the text that replaces it.
    fs::copy("assets/settings.json", dir / "assets" / "settings.json");
    ToolResult shipped = RunTool({"settings", "check", (dir / "assets").string()}, dir);
    EXPECT_EQ(shipped.exitCode, 0) << shipped.out << shipped.err;

    // Each value breaks a different rule: -1 is below 0.01, 2.5 is not whole, and 1e39 fits a
    // double but exceeds the largest float, about 3.4e38. Fields left out, such as maxSpeed, must
    // be reported in the same run.
    std::ofstream(dir / "assets" / "settings.json", std::ios::trunc)
        << R"({"speed": -1, "moneyCount": 2.5, "jumpBounce": [[0, 0], [1, 1e39]]})";
    ToolResult bad = RunTool({"settings", "check", (dir / "assets").string()}, dir);
    EXPECT_EQ(bad.exitCode, 1);
    for (const char* field :
         {"/speed: expected a number in 0.01..1000", "/moneyCount: expected a whole number",
          "/jumpBounce/1/1: expected a number", "/maxSpeed: missing"})
        EXPECT_NE(bad.out.find(field), std::string::npos) << field << "\n" << bad.out;

    // Unlike 1e39 above, 1e400 does not even fit a double, so the check ends at parsing.
    std::ofstream(dir / "assets" / "settings.json", std::ios::trunc) << R"({"speed": 1e400})";
    ToolResult huge = RunTool({"settings", "check", (dir / "assets").string()}, dir);
    EXPECT_EQ(huge.exitCode, 1);
    EXPECT_NE(huge.out.find("not valid JSON"), std::string::npos) << huge.out;
}
