/*
 * Runs the tool's "rewards check" on a private copy of three asset tables and checks the exit code
 * and the printed problems. SetUp makes the copy, Edit damages it through a regex, and RunTool
 * then reads the damaged folder. Edits must come before the run, and several may build up in one
 * file. The source tables are found by a relative path, so the tests need a working directory that
 * holds "assets".
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "run_tool.h"

namespace fs = std::filesystem;
using tool::testing::RunTool;
using tool::testing::ToolResult;

namespace {
// A copy of the shipped tables in a folder of its own, to break on purpose.
class RewardsCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        dir = fs::temp_directory_path() / ("cd-rewards-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "assets");
        for (const char* file : {"prizes.json", "tools.json", "shop.json"})
            fs::copy(fs::path("assets") / file, dir / "assets" / file);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Replaces the first match of `pattern` in an asset.
    void Edit(const std::string& file, const std::string& pattern, const std::string& with) {
        // The whole file is read before the write below truncates it. A pattern that matches
        // nothing writes the text back unchanged, so a stale pattern only shows as a missing
        // problem later.
        std::ifstream in(dir / "assets" / file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(dir / "assets" / file) << std::regex_replace(
            text, std::regex(pattern), with, std::regex_constants::format_first_only);
    }
    fs::path dir;
};
}  // namespace

TEST_F(RewardsCheckTest, ShippedTablesPass) {
    ToolResult r = RunTool({"rewards", "check", (dir / "assets").string()}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("0 problems"), std::string::npos) << r.out;
}

TEST_F(RewardsCheckTest, NamesEachBrokenEntryAndFails) {
    Edit("prizes.json", R"("chance": 3)", R"("chance": -2)");
    // [\s\S] also crosses line breaks, and the lazy *? stops at the first brace followed by a
    // closing bracket, so the roulette list becomes empty.
    Edit("prizes.json", R"("treasures": \[\s*\{"name": "Gold Coins"[\s\S]*?\}\s*\])",
         R"("treasures": [])");
    Edit("prizes.json", R"("Froggy")", R"("Toady")");
    Edit("prizes.json", R"("angle": \[48, 87\])", R"("angle": [30, 87])");
    Edit("prizes.json", R"("bans": \[\])", R"("bans": ["Red Cap", "Space Helmet"])");
    ToolResult r = RunTool({"rewards", "check", (dir / "assets").string()}, dir);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("prizes.json/wheel/treasures/0/chance: a weight may not be negative"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("prizes.json/roulette/treasures: expected a list of roulette prizes"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("prizes.json/gift/excludedToolSkins/2: no tool skin named 'Toady'"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("prizes.json/wheel/treasures/1/angle: overlaps"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("prizes.json/lottery/bans/1: no shop skin named 'Space Helmet'"),
              std::string::npos)
        << r.out;
    // Only index 1 of the two bans is unknown, so the valid name at index 0 must stay out of the
    // output.
    EXPECT_EQ(r.out.find("'Red Cap'"), std::string::npos) << "a skin the shop sells";
}

TEST_F(RewardsCheckTest, ABrokenToolsFileFailsToo) {
    Edit("tools.json", R"("primary": "#E0E6EF")", R"("primary": "grey")");
    ToolResult r = RunTool({"rewards", "check", (dir / "assets").string()}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("tools.json/tools/1/skins/0/primary: expected a colour"),
              std::string::npos)
        << r.out;
}
