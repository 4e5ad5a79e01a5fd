#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/data.h"
#include "tests/support/autoplay_summary.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;
using testsupport::ProgramResult;
using testsupport::RunProgram;

// Between runs the built-in player visits the shop and the upgrades through
// their controls: over 48 runs it owns more than the four default skins, has
// raised an upgrade and a rank, and the analytics hold an unlock event for
// every skin it owns beyond the defaults and for every upgrade level.
TEST(AutoplayMetaTest, FortyEightRunsBuySkinsAndUpgradesAndEarnRanks) {
    fs::path dir = fs::temp_directory_path() / ("cd-autoplay-meta-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    ProgramResult r = RunProgram(CALORIE_DASH,
                                 {"--headless", "--autoplay", "--runs", "48", "--seed", "1",
                                  "--assets", "assets", "--data-dir", (dir / "data").string()},
                                 dir);
    std::ifstream analytics(dir / "data" / "analytics.jsonl");
    std::stringstream events;
    events << analytics.rdbuf();
    fs::remove_all(dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::optional<engine::DataNode> summary = testsupport::AutoplaySummary(r.out);
    ASSERT_TRUE(summary) << r.out;
    const engine::DataNode& s = *summary;
    EXPECT_GT(s["owned_skins"].AsInt(), 4);
    EXPECT_GT(s["rank"].AsInt(), 1);
    EXPECT_GE(s["money"].AsInt(), 0);
    int levels = 0, raised = 0;
    for (const std::string& name : s["upgrades"].keys()) {
        levels += s["upgrades"][name].AsInt();
        raised += s["upgrades"][name].AsInt() > 0;
    }
    EXPECT_GE(raised, 1) << s.Dump();

    // Shop skins and the finish gear's tool skins are told apart by their type.
    int shopSkinUnlocks = 0, toolSkinUnlocks = 0, upgradeUnlocks = 0;
    std::istringstream log(events.str());
    for (std::string line; std::getline(log, line);) {
        auto e = engine::DataNode::Parse(line);
        if (!e) continue;
        if ((*e)["name"].AsString() == "skin_unlock") {
            const std::string type = (*e)["parameters"]["skin_type"].AsString();
            shopSkinUnlocks += type == "weapon_skin";
            toolSkinUnlocks += type == "tool_skin";
        }
        upgradeUnlocks += (*e)["name"].AsString() == "upgrade_unlock";
    }
    EXPECT_EQ(shopSkinUnlocks, s["owned_skins"].AsInt() - 4);
    EXPECT_EQ(toolSkinUnlocks, s["tool_skins"].AsInt());
    EXPECT_EQ(upgradeUnlocks, levels);

    // At the default level the console carries no trace words of the screens
    // (a chest room opening, a tools save, a page swipe, a counter's index):
    // they are written at debug level.
    const std::regex trace(R"(^\[info\] (yes2?|save|rateus|[0-9]+|voxels count.*)$)");
    std::istringstream console(r.err);
    for (std::string line; std::getline(console, line);)
        EXPECT_FALSE(std::regex_match(line, trace)) << line;
}
