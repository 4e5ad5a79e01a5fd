// A preference file that cannot be read must not stop the game: it is kept
// aside for inspection and the game starts from an empty store.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "tests/engine/prefs/temp_folder.h"

namespace engine {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

void WriteFile(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // anyone opens the file. Binary mode keeps the bytes unchanged.
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

// Prepares files through SQLite directly, bypassing the store. A failed assertion returns from
// this function only, and the calling test goes on.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> write;
};

// The test framework finds this by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

const BadFile kBadFiles[] = {
    {"Garbage", [](const fs::path& f) { WriteFile(f, std::string(3000, '\x5a') + "not a store"); }},
    {"HeaderThenGarbage",
     [](const fs::path& f) { WriteFile(f, "SQLite format 3\0"s + std::string(4000, '\xab')); }},
    {"TruncatedStore",
     [](const fs::path& f) {
         // Each of the 400 rows holds 600 hex characters, about 240,000 in all, so the file spans
         // many pages. Cutting it to a third keeps a valid header but loses pages that the header
         // counts.
         RunSql(f,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                "INSERT INTO prefs SELECT 'key' || i, 'string', hex(randomblob(300)) FROM n;");
         fs::resize_file(f, fs::file_size(f) / 3);
     }},
    {"AnotherProgramsDatabase",
     [](const fs::path& f) {
         // The table has the expected name but other columns, so finding a table called prefs is
         // not enough to accept a file.
         RunSql(f,
                "CREATE TABLE prefs (id INTEGER, name TEXT); INSERT INTO prefs VALUES (1, 'a');");
     }},
    // Each of these reads like a store and would fail (or misbehave) at every save.
    {"PrefsIsAView",
     [](const fs::path& f) {
         // A view answers the same SELECT as the table but refuses inserts.
         RunSql(f, "CREATE VIEW prefs AS SELECT 'Stage' AS key, 'int' AS type, 3 AS value;");
     }},
    {"ExtraNotNullColumn",
     [](const fs::path& f) {
         // An insert that fills just key, type and value would break the NOT NULL rule on the
         // fourth column.
         RunSql(f,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value,"
                " owner TEXT NOT NULL); INSERT INTO prefs VALUES ('Stage', 'int', 3, 'y');");
     }},
    {"TriggerAbortsInserts",
     [](const fs::path& f) {
         // The columns are exactly right here; the trigger alone makes each insert fail.
         RunSql(f,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                "INSERT INTO prefs VALUES ('Stage', 'int', 3);"
                "CREATE TRIGGER no BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;");
     }},
};

class StoreRecoveryTest : public ::testing::TestWithParam<BadFile> {
  protected:
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override { PlayerPrefs::Close(); }

    std::vector<fs::path> FilesAside() const {
        std::vector<fs::path> found;
        // The pattern expects eight digits, a dash and six digits. It must match the whole name,
        // so the live store and names with anything added are not counted.
        std::regex stamped(R"(prefs\.sqlite3\.corrupt-\d{8}-\d{6})");
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (std::regex_match(entry.path().filename().string(), stamped))
                found.push_back(entry.path());
        return found;
    }

    testing::TempFolder folder;
};

TEST_P(StoreRecoveryTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    fs::path file = folder.path() / PlayerPrefs::kFileName;
    GetParam().write(file);
    // Read before Open, which moves the file away. The copy lets the test show that the file set
    // aside is byte for byte the same.
    std::string original = ReadFile(file);

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
    std::vector<fs::path> aside = FilesAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), original);

    // One warning, naming the file set aside, is all the player's log should get.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains(aside[0].filename().string()));

    // The new store is an ordinary one.
    EXPECT_EQ(PlayerPrefs::GetInt("Stage", 1), 1);
    PlayerPrefs::SetInt("Stage", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("Stage"), 2);
    // The log and the files aside are counted again after reopening: the replacement store must
    // not be taken for a damaged one.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(FilesAside().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, StoreRecoveryTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// SQLite treats a file of zero bytes as a valid empty database, so nothing should be logged or
// moved.
TEST(StoreRecovery, AnEmptyFileIsAnEmptyStoreNotADamagedOne) {
    PlayerPrefs::Close();
    testing::TempFolder folder;
    WriteFile(folder.path() / PlayerPrefs::kFileName, "");
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_TRUE(log.lines().empty());
    // One entry in the folder means that no copy was set aside and no extra file was left.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A full disk, simulated with a file-size limit in a child process: every save
// fails, the game is told once, and the store keeps what it held.
TEST(StoreRecovery, AFullDiskFailsSavesOnceLoudlyAndKeepsTheStore) {
    PlayerPrefs::Close();
    testing::TempFolder folder;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    PlayerPrefs::SetInt("moneys", 120);
    // The filler gives the saved file some size, which then serves as the limit for the child.
    PlayerPrefs::SetString("filler", std::string(20000, 'f'));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    uintmax_t size = fs::file_size(folder.path() / PlayerPrefs::kFileName);

    pid_t child = fork();
    if (child == 0) {
        // Going over the limit normally kills the process with this signal. When it is ignored,
        // the write fails with an error instead, much as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        // With the limit at the current size, existing pages can still be rewritten but the file
        // cannot grow.
        rlimit limit{static_cast<rlim_t>(size), static_cast<rlim_t>(size)};
        setrlimit(RLIMIT_FSIZE, &limit);
        LogCapture log;
        bool opened = PlayerPrefs::Open(folder.path());
        PlayerPrefs::SetInt("moneys", 500);
        // 200,000 characters do not fit in the existing file, so saving them needs growth that the
        // limit forbids.
        PlayerPrefs::SetString("big", std::string(200000, 'b'));
        // Each failure leads on to the next attempt, so three saves run when all of them fail.
        bool saved = PlayerPrefs::Save() || PlayerPrefs::Save() || PlayerPrefs::Save();
        int errors = log.Count(LogLevel::Error) + log.Count(LogLevel::Warning);
        // The child cannot report through the parent's assertions, so it folds its checks into the
        // exit code: one message for three failures, and the unsaved 500 still readable in memory.
        _exit(opened && !saved && errors == 1 && PlayerPrefs::GetInt("moneys") == 500 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    // The failed saves must leave the earlier 120 in place and write no part of the new values.
    EXPECT_EQ(PlayerPrefs::GetInt("moneys"), 120);
    EXPECT_FALSE(PlayerPrefs::HasKey("big"));
    PlayerPrefs::Close();
}

TEST(StoreRecovery, ADirectoryInTheStoresPlaceLetsTheGamePlayWithoutSaves) {
    PlayerPrefs::Close();
    testing::TempFolder folder;
    // The inner folder makes the directory non-empty, and its presence at the end shows that the
    // contents were left where they were.
    fs::create_directories(folder.path() / PlayerPrefs::kFileName / "inside");
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Open(folder.path()));
    PlayerPrefs::SetInt("moneys", 3);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("moneys"), 3);
    // The capture covers both Open and Save, so the failed save must not add a second error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(fs::is_directory(folder.path() / PlayerPrefs::kFileName / "inside"));
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace engine
