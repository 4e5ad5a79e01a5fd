// Numbers in the store that a field cannot hold (a hand-edited file, or one
// written by another version) read as the nearest value the field can hold,
// and the player's log says so once.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>

#include "engine/core/log.h"
#include "engine/core/saturate.h"
#include "engine/prefs/player_prefs.h"
#include "tests/engine/prefs/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class StoredRangeTest : public ::testing::Test {
  protected:
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override { PlayerPrefs::Close(); }
    // Call this once per test and before Open: the table must not exist yet, and the store should
    // find the rows already in the file.
    void Store(const char* sql) {
        RunSql(folder.path() / PlayerPrefs::kFileName,
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);");
        RunSql(folder.path() / PlayerPrefs::kFileName, sql);
    }
    testing::TempFolder folder;
};

TEST_F(StoredRangeTest, NumbersBeyondTheirTypeReadAsItsEnds) {
    // Cutting -4294967296 down to its low 32 bits would give 0, so a plain cast would show up
    // here. -1e39 lies beyond the largest float, about 3.4e38, on the negative side.
    Store(
        "INSERT INTO prefs VALUES ('big', 'int', 9223372036854775807),"
        " ('small', 'int', -4294967296), ('huge', 'float', 1e300), ('tiny', 'float', -1e39),"
        " ('fine', 'int', 7)");
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("big"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("small"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetFloat("huge"), FLT_MAX);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), -FLT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("fine"), 7);
    // Four of the five values are out of range, with one line for each; 7 fits and is not logged.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_TRUE(log.Contains("\"big\""));
}

TEST_F(StoredRangeTest, AFieldsOwnRangeClampsAndIsLoggedOncePerKey) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    // INT_MIN fits the type, so only the range passed to GetInt can reject it.
    PlayerPrefs::SetInt("Stage", INT_MIN);
    PlayerPrefs::SetInt("Keys", 12);
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PlayerPrefs::GetInt("Stage", 1, 1, INT_MAX), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("Keys", 0, 0, 3), 3);
        EXPECT_EQ(PlayerPrefs::GetInt("missing", -1, -1, 5), -1);
    }
    // Three rounds read two keys that are out of range, giving one line per key and not six. The
    // missing key returns its default without a line.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.Contains("\"Stage\" (-2147483648) is outside 1..2147483647"));
    // The stored value itself is left as it was: only the reading is clamped.
    EXPECT_EQ(PlayerPrefs::GetInt("Keys"), 12);
}

TEST(SaturateTest, ArithmeticStopsAtTheEndsOfInt) {
    struct Case {
        int (*op)(int, int);
        int a, b, expected;
    };
    // The cases sit just past the ends: 0 - INT_MIN is one more than INT_MAX, and 70000 * 70000 is
    // 4,900,000,000. The ordinary ones show that results in range are left alone.
    const Case cases[] = {
        {SaturatingAdd, INT_MAX - 1, 5, INT_MAX},
        {SaturatingAdd, INT_MIN + 1, -5, INT_MIN},
        {SaturatingAdd, 40, 2, 42},
        {SaturatingSub, INT_MIN, 1, INT_MIN},
        {SaturatingSub, 0, INT_MIN, INT_MAX},
        {SaturatingSub, 5, 7, -2},
        {SaturatingMul, 70000, 70000, INT_MAX},
        {SaturatingMul, 70000, -70000, INT_MIN},
        {SaturatingMul, -70, 1000, -70000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.op(c.a, c.b), c.expected) << c.a << ", " << c.b;
    EXPECT_EQ(ClampToInt(1e300), INT_MAX);
    EXPECT_EQ(ClampToInt(-1e300), INT_MIN);
    // NaN has no nearest int, so the second argument is returned instead.
    EXPECT_EQ(ClampToInt(std::nan(""), -1), -1);
    // The fraction is dropped towards zero, giving -2 and not -3.
    EXPECT_EQ(ClampToInt(-2.9), -2);
    EXPECT_EQ(ClampToInt(9223372036854775807LL), INT_MAX);
}

}  // namespace
}  // namespace engine
