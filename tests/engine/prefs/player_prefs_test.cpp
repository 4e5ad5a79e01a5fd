/*
 * Exercises the preference store through its static interface: values change in memory, Save
 * writes them to an SQLite file, and Close drops whatever was not saved. The open store is shared
 * by the whole process, so the fixture closes it around each test and gives each a folder of its
 * own. Tests of what reached the disk save, reopen and then read, so that memory cannot supply the
 * answer. Others kill a process, lock the file from a second connection or work with no file at
 * all.
 */
#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "tests/engine/prefs/temp_folder.h"

namespace engine {
namespace {

using namespace std::string_literals;

class PlayerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override { PlayerPrefs::Close(); }

    // Closing first discards unsaved changes, so later reads show what the file holds. A failed
    // assertion here ends this helper, not the test that called it.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    }

    testing::TempFolder folder;
};

TEST_F(PlayerPrefsTest, MissingKeysAndOtherTypesReadAsTheCallersDefault) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("Stage", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("UISkinProgress", 0.5f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("nickname", "Player"), "Player");
    // Reading with a default must not create the key.
    EXPECT_FALSE(PlayerPrefs::HasKey("Stage"));

    PlayerPrefs::SetInt("moneys", 40);
    PlayerPrefs::SetFloat("progress", 0.25f);
    PlayerPrefs::SetString("nickname", "Runner");
    // Numbers are not converted between types: the int 40 read as a float gives the caller's -1,
    // not 40.
    EXPECT_EQ(PlayerPrefs::GetFloat("moneys", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("moneys", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("progress", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("progress", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("nickname", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("nickname", -1.0f), -1.0f);
    // The same holds for values read back from the file.
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetFloat("moneys", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("progress", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("nickname", -1), -1);
}

TEST_F(PlayerPrefsTest, SavedValuesComeBackExactlyWithTheirTypes) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    PlayerPrefs::SetInt("max", INT_MAX);
    PlayerPrefs::SetInt("min", INT_MIN);
    // 0.1 has no exact binary form and is later compared without a tolerance, so storing it
    // through rounded text would fail.
    PlayerPrefs::SetFloat("tenth", 0.1f);
    PlayerPrefs::SetFloat("negative", -1234.5678f);
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetString("text", "Zoë 🍩\nline two");
    // The s suffix keeps all three characters. A plain literal would end at the zero byte and
    // store just "a".
    PlayerPrefs::SetString("nul", "a\0b"s);
    // The second set replaces both value and type, and the key must then be listed once.
    PlayerPrefs::SetInt("retyped", 5);
    PlayerPrefs::SetString("retyped", "five");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetFloat("tenth"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("negative"), -1234.5678f);
    // An empty string is a stored value and must stay distinct from a missing key.
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::TypeOf("empty"), PrefType::String);
    EXPECT_EQ(PlayerPrefs::GetString("text"), "Zoë 🍩\nline two");
    EXPECT_EQ(PlayerPrefs::GetString("nul"), "a\0b"s);
    EXPECT_EQ(PlayerPrefs::TypeOf("retyped"), PrefType::String);
    EXPECT_EQ(PlayerPrefs::GetString("retyped"), "five");
    // Keys are expected in sorted order, whatever the order in which they were set.
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"empty", "max", "min", "negative",
                                                             "nul", "retyped", "tenth", "text"}));
}

// The child process saves, changes more and is killed before it can do
// anything else: what was saved is there, nothing after it is.
TEST_F(PlayerPrefsTest, ASaveSurvivesTheProcessBeingKilledRightAfterIt) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    PlayerPrefs::SetInt("LastLevelPassed", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    // An SQLite connection must not be carried across fork, so the parent closes the store and
    // each process opens its own.
    PlayerPrefs::Close();

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child leaves through _exit so that it does not run the test framework's exit code a
        // second time. Each number tells which step failed.
        if (!PlayerPrefs::Open(folder.path())) _exit(3);
        PlayerPrefs::SetInt("moneys", 120);
        PlayerPrefs::SetFloat("UISkinProgress", 0.75f);
        PlayerPrefs::SetString("nickname", "Runner");
        PlayerPrefs::SetInt("Stage", 3);
        PlayerPrefs::DeleteKey("LastLevelPassed");
        if (!PlayerPrefs::Save()) _exit(4);
        PlayerPrefs::SetInt("Stage", 4);
        PlayerPrefs::SetInt("Keys", 2);
        // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to write the
        // last two changes.
        raise(SIGKILL);
        _exit(5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A normal exit means that the child failed before the kill, and its code is then printed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("moneys"), 120);
    EXPECT_EQ(PlayerPrefs::GetFloat("UISkinProgress"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("nickname"), "Runner");
    // 3 was saved and 4 was set after the save, so 3 must be read.
    EXPECT_EQ(PlayerPrefs::GetInt("Stage"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("LastLevelPassed"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Keys"));
}

TEST_F(PlayerPrefsTest, ChangesWithoutASaveAreLostWhenTheStoreCloses) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    PlayerPrefs::SetInt("kept", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // An overwrite, a new key and a deletion are all left pending, and reopening must undo all
    // three.
    PlayerPrefs::SetInt("kept", 2);
    PlayerPrefs::SetInt("dropped", 1);
    PlayerPrefs::DeleteKey("kept");
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("dropped"));
}

TEST_F(PlayerPrefsTest, DeletionsReachTheFileAtSave) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    for (const char* key : {"a", "b", "c"})
        PlayerPrefs::SetInt(key, 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that does not exist must not disturb the save.
    PlayerPrefs::DeleteKey("never-there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"b", "c"}));

    // Deleting everything and setting a key again in the same save leaves
    // only that key.
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
    PlayerPrefs::SetString("c", "new");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"c"}));
    EXPECT_EQ(PlayerPrefs::GetString("c"), "new");

    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
}

TEST_F(PlayerPrefsTest, KeysAndValuesThatLookLikeSqlAreStoredLiterally) {
    // Quotes, comment marks, placeholders and wildcards would change a statement built by joining
    // text. As bound data they are plain characters.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"x'); DROP TABLE prefs; --", "'; DELETE FROM prefs WHERE '1'='1"},
        {"\"quoted\" key", "it's \"quoted\""},
        {"ShopData_' OR 1=1 --", "?1 ?2 :name @x $y"},
        {"%_*", "\\0 \\n"},
    };
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    PlayerPrefs::SetInt("moneys", 7);
    for (const auto& [key, value] : entries)
        PlayerPrefs::SetString(key, value);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Deletion takes a key too, so it is tried with the one that contains a quote and a DROP
    // statement.
    PlayerPrefs::DeleteKey(entries[0].first);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey(entries[0].first));
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_EQ(PlayerPrefs::GetString(entries[i].first), entries[i].second);
    EXPECT_EQ(PlayerPrefs::GetInt("moneys"), 7);
    // Four entries less the deleted one, plus "moneys", make four again.
    EXPECT_EQ(PlayerPrefs::Keys().size(), entries.size());
}

// While another program holds the file's write lock, a save fails as a whole
// and its changes wait for the next save.
TEST_F(PlayerPrefsTest, AFailedSaveWritesNothingAndKeepsItsChanges) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() / PlayerPrefs::kFileName).c_str(), &other), SQLITE_OK);
    // The exclusive transaction keeps the store's own connection from writing until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::SetInt("b", 2);
    // This key has both a set and a deletion pending. Neither may reach the file when the save
    // fails.
    PlayerPrefs::DeleteKey("a");
    {
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Reopening drops the pending changes, so the checks below see the file alone: still one key
    // with its first value.
    Reopen();
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST_F(PlayerPrefsTest, APendingSaveIsRetriedAfterAFailure) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() / PlayerPrefs::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    PlayerPrefs::SetInt("Stage", 5);
    EXPECT_FALSE(PlayerPrefs::Save());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing is set again after the failure, so this save can write the value only if the store
    // kept it as pending.
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Stage"), 5);
}

TEST_F(PlayerPrefsTest, WithoutAFileTheStoreWorksInMemoryAndCannotSave) {
    // The fixture has closed the store and nothing has opened it, so this value lives in memory
    // alone.
    PlayerPrefs::SetInt("moneys", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("moneys"), 3);
    EXPECT_FALSE(PlayerPrefs::Save());

    // A data folder that is a plain file cannot hold the store.
    std::filesystem::path blocked = folder.path() / "blocked";
    { std::ofstream(blocked) << "x"; }
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Open(blocked));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(PlayerPrefs::isOpen());
    // A failed open must leave the store as usable in memory as one that was never opened.
    PlayerPrefs::SetString("nickname", "Runner");
    EXPECT_EQ(PlayerPrefs::GetString("nickname"), "Runner");
    EXPECT_FALSE(PlayerPrefs::Save());
}

}  // namespace
}  // namespace engine
