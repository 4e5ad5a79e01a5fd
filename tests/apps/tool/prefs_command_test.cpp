/*
 * Runs the tool's prefs command as a separate process on a store in a temporary folder, then
 * compares what it prints with what PlayerPrefs reads from the same folder. The tests open the
 * store in their own process only after the last tool call that changes it. Exit codes carry
 * meaning throughout: 0 for success, 1 for a key that is not there, 2 for wrong usage or a value
 * that is refused.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/player_prefs.h"
#include "tests/apps/tool/run_tool.h"
#include "tests/engine/prefs/temp_folder.h"

namespace tool {
namespace {

using engine::PlayerPrefs;
using nlohmann::json;
using testing::RunTool;
using testing::ToolResult;

class PrefsCommandTest : public ::testing::Test {
  protected:
    // The open store is static state shared by the whole test process, so it is closed on both
    // sides of a test to keep one test's store from reaching the next.
    void SetUp() override { PlayerPrefs::Close(); }
    // Runs before the temp member is destroyed, so the store is closed while its folder still
    // exists.
    void TearDown() override { PlayerPrefs::Close(); }

    // The fixture does not create this folder, so the commands also have to cope with its absence.
    std::filesystem::path data() const { return temp.path() / "data"; }

    ToolResult Prefs(std::vector<std::string> args) {
        // The options go in front, so Prefs({"get", "moneys"}) runs: prefs --data-dir DATA get
        // moneys.
        args.insert(args.begin(), {"prefs", "--data-dir", data().string()});
        return RunTool(args, temp.path());
    }

    void ExpectOk(const std::vector<std::string>& args) {
        ToolResult result = Prefs(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
    }

    json Dump() {
        ToolResult result = Prefs({"dump"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // Throws when the output is not JSON, which gtest reports as a failure of the test.
        return json::parse(result.out);
    }

    engine::testing::TempFolder temp;
};

TEST_F(PrefsCommandTest, SetValuesAreSavedAndReadBackByGetAndDump) {
    ExpectOk({"set", "moneys", "int", "-250"});
    ExpectOk({"set", "UISkinProgress", "float", "0.1"});
    ExpectOk({"set", "nickname", "string", "Zoë the Runner"});
    // The bare -- ends the options, so that a value starting with dashes is taken as text. The
    // -250 above needs no such mark.
    ExpectOk({"set", "flag", "string", "--", "--not-an-option"});

    EXPECT_EQ(Prefs({"get", "moneys"}).out, "-250\n");
    // No float equals 0.1 exactly; the nearest is about 0.100000001. The tool has to print the
    // short form, not the digits of the float widened to a double.
    EXPECT_EQ(Prefs({"get", "UISkinProgress"}).out, "0.1\n");
    EXPECT_EQ(Prefs({"get", "nickname"}).out, "Zoë the Runner\n");
    EXPECT_EQ(Dump(), json::parse(R"({
        "moneys": {"type": "int", "value": -250},
        "UISkinProgress": {"type": "float", "value": 0.1},
        "nickname": {"type": "string", "value": "Zoë the Runner"},
        "flag": {"type": "string", "value": "--not-an-option"}
    })"));

    // The game sees the same values with their types.
    ASSERT_TRUE(PlayerPrefs::Open(data()));
    EXPECT_EQ(PlayerPrefs::GetInt("moneys"), -250);
    EXPECT_EQ(PlayerPrefs::GetFloat("UISkinProgress"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("nickname"), "Zoë the Runner");
}

TEST_F(PrefsCommandTest, AnEmptyStoreDumpsAsAnEmptyObject) {
    // Nothing has been set, so there is no store yet, and dump must still succeed.
    EXPECT_EQ(Dump(), json::object());
}

TEST_F(PrefsCommandTest, DeleteRemovesTheKeyFromTheFile) {
    ExpectOk({"set", "Stage", "int", "4"});
    ExpectOk({"set", "Keys", "int", "2"});
    ExpectOk({"delete", "Stage"});
    ToolResult missing = Prefs({"get", "Stage"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Stage"), std::string::npos);
    // Deleting a key that is already gone is an error too, not a silent success.
    EXPECT_EQ(Prefs({"delete", "Stage"}).exitCode, 1);

    ASSERT_TRUE(PlayerPrefs::Open(data()));
    EXPECT_EQ(PlayerPrefs::Keys(), std::vector<std::string>{"Keys"});
}

TEST_F(PrefsCommandTest, SqlLikeKeysAndValuesAreStoredLiterally) {
    // Pasted unescaped into an SQL statement, this key would close the string and drop the table,
    // and the value would turn a condition true.
    const std::string key = "ShopData_'); DROP TABLE prefs; --";
    const std::string value = "\"quoted\" ' OR '1'='1";
    ExpectOk({"set", "moneys", "int", "1"});
    ExpectOk({"set", key, "string", value});
    EXPECT_EQ(Prefs({"get", key}).out, value + "\n");
    json dump = Dump();
    // The earlier moneys entry and the new key, so the table is still there and nothing else was
    // added.
    EXPECT_EQ(dump.size(), 2u);
    EXPECT_EQ(dump[key]["value"], value);
}

// A rejected type or value changes nothing in the store.
TEST_F(PrefsCommandTest, BadTypesAndValuesExitWithTwoAndLeaveTheStoreAlone) {
    ExpectOk({"set", "moneys", "int", "7"});
    // The raw bytes are kept, so even a write that left the values equal but changed the file
    // would be noticed.
    std::string before = testing::ReadAll(data() / PlayerPrefs::kFileName);
    struct Bad {
        const char* type;
        const char* value;
        const char* named;  // what the message must point at
    };
    // Types are case-sensitive, and the whole text must be a number: 1.5 is no int and 0.5x no
    // float. 2147483648 is one more than the largest 32-bit int, and 1e999 is beyond any float.
    const Bad bad[] = {
        {"bool", "1", "'bool'"},
        {"Int", "1", "'Int'"},
        {"int", "abc", "'abc'"},
        {"int", "1.5", "'1.5'"},
        {"int", "2147483648", "'2147483648'"},
        {"int", "", "''"},
        {"float", "fast", "'fast'"},
        {"float", "1e999", "'1e999'"},
        {"float", "nan", "'nan'"},
        {"float", "0.5x", "'0.5x'"},
    };
    for (const Bad& b : bad) {
        // Aims at the key that already holds 7, so a value accepted by mistake would show up as a
        // change.
        ToolResult result = Prefs({"set", "moneys", b.type, b.value});
        EXPECT_EQ(result.exitCode, 2) << b.type << " " << b.value;
        EXPECT_NE(result.err.find(b.named), std::string::npos) << result.err;
    }
    EXPECT_EQ(testing::ReadAll(data() / PlayerPrefs::kFileName), before);
    EXPECT_EQ(Dump(), json::parse(R"({"moneys": {"type": "int", "value": 7}})"));
}

TEST_F(PrefsCommandTest, UsageErrorsPrintUsageAndExitWithTwo) {
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"levelz"},
        {"prefs"},
        {"prefs", "frobnicate"},
        {"prefs", "get"},
        {"prefs", "get", "a", "b"},
        {"prefs", "set", "a", "int"},
        {"prefs", "dump", "extra"},
        {"prefs", "dump", "--data-dir"},
        {"prefs", "dump", "--verbose"},
    };
    // Calls RunTool directly because Prefs would add the command and --data-dir, which some of
    // these cases leave out on purpose.
    for (const auto& args : wrong) {
        ToolResult result = RunTool(args, temp.path());
        EXPECT_EQ(result.exitCode, 2) << ::testing::PrintToString(args);
        EXPECT_NE(result.err.find("usage:"), std::string::npos) << result.err;
    }
    // Help that was asked for goes to stdout with exit code 0, while the usage text after a
    // mistake goes to stderr.
    ToolResult help = RunTool({"prefs", "--help"}, temp.path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("set KEY int|float|string VALUE"), std::string::npos);
}

TEST_F(PrefsCommandTest, WithoutDataDirTheStoreIsInTheDefaultDataFolder) {
    std::string xdg = (temp.path() / "xdg").string();
    // The variable is passed along with this one call, and --data-dir is left out, so the tool
    // must work out the folder itself: calorie-dash inside XDG_DATA_HOME.
    ToolResult set =
        RunTool({"prefs", "set", "haptic", "int", "0"}, temp.path(), {"XDG_DATA_HOME=" + xdg});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    ASSERT_TRUE(PlayerPrefs::Open(std::filesystem::path(xdg) / "calorie-dash"));
    // The fallback of 1 differs from the stored 0, so a missing key cannot pass for a saved one.
    EXPECT_EQ(PlayerPrefs::GetInt("haptic", 1), 0);
}

}  // namespace
}  // namespace tool
