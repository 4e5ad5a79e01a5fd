/*
 * Checks how the data folder is chosen: from XDG_DATA_HOME, from HOME as a fallback, from an
 * explicit Set or from the command line. The choice is shared by the whole process, so the fixture
 * clears it before and after each test, and ScopedEnv does the same job for environment variables.
 * Paths are built under a temporary folder, which lets Get create directories there.
 */
#include "engine/prefs/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/engine/prefs/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // The old value is copied before setenv runs, because the pointer from getenv may not survive
    // a change to the environment. A null value removes the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Held as a pointer, so the name must outlive this object; the tests pass literals.
    const char* name_;
    // Empty means the variable was not set, which is restored differently from one set to "".
    std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override { DataFolder::Set({}); }
    void TearDown() override { DataFolder::Set({}); }
    testing::TempFolder temp;
};

TEST_F(DataFolderTest, DefaultFollowsXdgDataHomeThenHome) {
    std::string xdg = (temp.path() / "xdg").string();
    std::string home = (temp.path() / "home").string();
    ScopedEnv homeEnv("HOME", home.c_str());
    {
        ScopedEnv env("XDG_DATA_HOME", xdg.c_str());
        EXPECT_EQ(DataFolder::Default(), fs::path(xdg) / "calorie-dash");
    }
    // An unset, empty or relative XDG_DATA_HOME must each fall back to HOME, which homeEnv still
    // holds.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv env("XDG_DATA_HOME", unusable);
        EXPECT_EQ(DataFolder::Default(), fs::path(home) / ".local/share/calorie-dash");
    }
}

TEST_F(DataFolderTest, GetCreatesTheFolder) {
    std::string xdg = (temp.path() / "xdg").string();
    ScopedEnv env("XDG_DATA_HOME", xdg.c_str());
    fs::path folder = DataFolder::Get();
    EXPECT_EQ(folder, fs::path(xdg) / "calorie-dash");
    EXPECT_TRUE(fs::is_directory(folder));

    // Neither directory level exists yet, so Get must create the parent as well.
    DataFolder::Set(temp.path() / "chosen" / "deeper");
    EXPECT_EQ(DataFolder::Get(), temp.path() / "chosen" / "deeper");
    EXPECT_TRUE(fs::is_directory(temp.path() / "chosen" / "deeper"));
}

TEST_F(DataFolderTest, CommandLineOptionChoosesTheFolder) {
    std::string a = (temp.path() / "a").string();
    const char* separate[] = {"game", "--headless", "--data-dir", a.c_str(), "--seed", "3"};
    DataFolder::SetFromArguments(6, separate);
    EXPECT_EQ(DataFolder::Get(), temp.path() / "a");

    std::string joined = "--data-dir=" + (temp.path() / "b").string();
    const char* withEquals[] = {"game", joined.c_str()};
    // A later option replaces the folder chosen by an earlier one.
    DataFolder::SetFromArguments(2, withEquals);
    EXPECT_EQ(DataFolder::Get(), temp.path() / "b");

    // A trailing option without its value changes nothing.
    const char* dangling[] = {"game", "--data-dir"};
    DataFolder::SetFromArguments(2, dangling);
    EXPECT_EQ(DataFolder::Get(), temp.path() / "b");
}

}  // namespace
}  // namespace engine
