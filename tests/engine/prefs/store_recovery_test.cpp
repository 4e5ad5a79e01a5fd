// A preference file that cannot be read must not stop the game: it is kept
// aside for inspection and the game starts from an empty store.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "tests/engine/prefs/temp_folder.h"

namespace engine {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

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

void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

const BadFile kBadFiles[] = {
    {"Garbage", [](const fs::path& f) { WriteFile(f, std::string(3000, '\x5a') + "not a store"); }},
    {"HeaderThenGarbage",
     [](const fs::path& f) { WriteFile(f, "SQLite format 3\0"s + std::string(4000, '\xab')); }},
    {"TruncatedStore",
     [](const fs::path& f) {
         RunSql(f,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                "INSERT INTO prefs SELECT 'key' || i, 'string', hex(randomblob(300)) FROM n;");
         fs::resize_file(f, fs::file_size(f) / 3);
     }},
    {"AnotherProgramsDatabase",
     [](const fs::path& f) {
         RunSql(f,
                "CREATE TABLE prefs (id INTEGER, name TEXT); INSERT INTO prefs VALUES (1, 'a');");
     }},
};

class StoreRecoveryTest : public ::testing::TestWithParam<BadFile> {
  protected:
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override { PlayerPrefs::Close(); }

    std::vector<fs::path> FilesAside() const {
        std::vector<fs::path> found;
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
    std::string original = ReadFile(file);

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
    std::vector<fs::path> aside = FilesAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), original);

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
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(FilesAside().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, StoreRecoveryTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoreRecovery, AnEmptyFileIsAnEmptyStoreNotADamagedOne) {
    PlayerPrefs::Close();
    testing::TempFolder folder;
    WriteFile(folder.path() / PlayerPrefs::kFileName, "");
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace engine
