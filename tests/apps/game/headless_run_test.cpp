/*
 * Starts the real game program without a window and judges it from outside, by its exit code, its
 * printed text and the files it leaves in the data folder. A fixture gives each test a folder of
 * its own, and several runs inside one test share that folder, so a later run meets what an
 * earlier one saved. The exit codes split the refusals: 2 means the command line itself was not
 * accepted, 1 means it was understood but the run could not go on, as with an absent input file, a
 * locked folder or no levels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/prefs/player_prefs.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;
using testsupport::ProgramResult;
using testsupport::RunProgram;

namespace {
class HeadlessRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("cd-game-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left behind by an earlier process with the same id would bring its old saves
        // into this test.
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        // The store is static and outlives the fixture, so it is closed before its folder is
        // deleted and before the next test opens another.
        engine::PlayerPrefs::Close();
        fs::remove_all(dir);
    }
    ProgramResult Run(std::vector<std::string> args) {
        // These come first and the test's own arguments follow; a test that needs another assets
        // or data folder calls RunProgram itself.
        args.insert(args.begin(),
                    {"--headless", "--assets", "assets", "--data-dir", (dir / "data").string()});
        return RunProgram(CALORIE_DASH, args, dir);
    }
    fs::path dir;
};
}  // namespace

TEST_F(HeadlessRunTest, QuittingSavesTheHubsKeys) {
    // The loading scene takes about 3.5 s before the game scene opens.
    ProgramResult r = Run({"--frames", "400"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The program has exited by now, so these checks read what it left on disk.
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir / "data"));
    for (const char* key : {"moneys", "seconodryMoneys", "nickname", "Stage", "LevelsLoopCount",
                            "LastLevelStarted", "LastLevelPassed"})
        EXPECT_TRUE(engine::PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Stage"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("nickname"), "Player");
}

TEST_F(HeadlessRunTest, ScriptedInputFileIsReadAndABadOneStopsTheRun) {
    std::ofstream(dir / "input.txt") << "# a tap\n0.5 down 0.5 0.5\n0.6 up 0.5 0.5\n";
    EXPECT_EQ(Run({"--frames", "60", "--input", (dir / "input.txt").string()}).exitCode, 0);
    // The option is well formed and only its file is absent, hence 1 and not the usage code 2.
    ProgramResult missing = Run({"--frames", "10", "--input", (dir / "none.txt").string()});
    EXPECT_EQ(missing.exitCode, 1);
}

TEST_F(HeadlessRunTest, TheAnalyticsLinesReachTheConsoleWhenDebugIsAskedFor) {
    ProgramResult quiet = Run({"--frames", "400"});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    // Both runs last 400 frames, so the line's absence here comes from the log level and not from
    // a run too short to send the event.
    EXPECT_EQ(quiet.err.find("Event Sended"), std::string::npos) << "debug lines stay out";
    ProgramResult loud = Run({"--frames", "400", "--log", "debug"});
    ASSERT_EQ(loud.exitCode, 0) << loud.err;
    EXPECT_NE(loud.err.find("[debug] Event Sended: video_ads_watch"), std::string::npos)
        << loud.err;
    EXPECT_EQ(Run({"--log", "chatty"}).exitCode, 2);
}

TEST_F(HeadlessRunTest, BadCommandLineIsAUsageError) {
    ProgramResult r = Run({"--frames", "many"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--frames"), std::string::npos);
}

TEST_F(HeadlessRunTest, ASecondGameOnOneDataFolderIsRefused) {
    // An flock lock belongs to the open file description, so the program's own open of this file
    // conflicts with it; O_CLOEXEC keeps the program from inheriting this descriptor.
    int fd = ::open((dir / "data" / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // as a running game holds it
    ProgramResult second = Run({"--frames", "10"});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("is in use by another game"), std::string::npos) << second.err;
    // The refusal has to come before the store is written.
    EXPECT_FALSE(fs::exists(dir / "data" / engine::PlayerPrefs::kFileName));
    ::close(fd);
    // Once the first game has gone, the folder is free again.
    EXPECT_EQ(Run({"--frames", "10"}).exitCode, 0);
}

TEST_F(HeadlessRunTest, AnEmptyDataFolderIsAUsageErrorNotThePlayersOwnSaves) {
    // XDG_DATA_HOME points into the test folder, so a fallback to the default place would show up
    // there and leave the real saves alone.
    ProgramResult r = RunProgram(CALORIE_DASH, {"--headless", "--frames", "10", "--data-dir", ""},
                                 dir, {"XDG_DATA_HOME=" + (dir / "xdg").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--data-dir needs a folder"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "xdg"));
}

// A game without its levels would wait on its start screen for ever (an
// unattended built-in player too): it says where it looked and stops.
TEST_F(HeadlessRunTest, AnAssetsFolderWithoutLevelsStopsTheGameAtOnce) {
    fs::create_directories(dir / "empty");
    ProgramResult r = RunProgram(CALORIE_DASH,
                                 {"--headless", "--autoplay", "--assets", (dir / "empty").string(),
                                  "--data-dir", (dir / "data").string()},
                                 dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no levels in"), std::string::npos) << r.err;
}

TEST_F(HeadlessRunTest, HelpListsTheScreensTheGameCanOpenAtStart) {
    ProgramResult help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The trailing space keeps "  shop " from being satisfied by the "  shop-hats " line.
    for (const char* name : {"--screen NAME", "  shop ", "  shop-hats "})
        EXPECT_NE(help.out.find(name), std::string::npos) << name << "\n" << help.out;
    ProgramResult unknown = Run({"--screen", "nowhere"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("--screen"), std::string::npos);
}

TEST_F(HeadlessRunTest, AStoreThatCannotBeWrittenLetsTheGamePlayAndSaysSoOnce) {
    // A non-empty folder stands where the store's file belongs, so it can be neither written as a
    // file nor removed as an empty folder.
    fs::create_directories(dir / "data" / engine::PlayerPrefs::kFileName / "in the way");
    ProgramResult r = Run({"--autoplay", "--runs", "2", "--seed", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"runs\":2"), std::string::npos) << r.out;
    size_t said = 0;
    // Each search starts one past the last hit, so every mention counts; two runs must still give
    // exactly one.
    for (size_t at = r.err.find("preference store"); at != std::string::npos;
         at = r.err.find("preference store", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << r.err;
    EXPECT_TRUE(fs::is_directory(dir / "data" / engine::PlayerPrefs::kFileName / "in the way"));
}
