// The game in a real window on a virtual display, closed in each way a desktop
// closes a window: it must end cleanly (status 0, not a crash in the GL
// driver or Xlib's default handler) with the player's progress and the
// analytics on disk.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::ProgramResult;
using testsupport::ReadAll;
using testsupport::ResultOf;
using testsupport::RunProgram;
using testsupport::StartProgram;

namespace {
const char* const kXvfb = "/usr/bin/Xvfb";
const char* const kXdotool = "/usr/bin/xdotool";

// An X server of the test's own, on the first free display number.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        int ready[2];
        if (pipe(ready) != 0) return;
        server_ = fork();
        if (server_ == 0) {
            close(ready[0]);
            std::string fd = std::to_string(ready[1]);
            execl(kXvfb, kXvfb, "-displayfd", fd.c_str(), "-screen", "0", "540x960x24", "-nolisten",
                  "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        char c;
        while (read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }
    const std::string& name() const { return name_; }

  private:
    pid_t server_ = -1;
    std::string name_;
};

// In a sanitized build the X display's GL driver is unloaded at exit before
// the leak check, which then reports what the driver kept as leaks of no
// known library: the game's own memory is checked by the headless tests.
std::string GameAsanOptions() {
    const char* given = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=").append(given ? given : "").append(":detect_leaks=0");
}

enum class Closing { DestroyedWindow, KilledConnection, Terminated };

struct CloseCase {
    const char* what;
    Closing how;
};

class WindowCloseTest : public ::testing::TestWithParam<CloseCase> {
  protected:
    void SetUp() override {
        if (!fs::exists(kXvfb) || !fs::exists(kXdotool))
            GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps installs them)";
        dir = fs::temp_directory_path() / ("cd-window-close-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "tools");
        // A player who said yes to advertising before: no consent panel, so
        // the game scene's banner tells that it is up.
        ASSERT_TRUE(engine::PlayerPrefs::Open(dir / "data"));
        engine::PlayerPrefs::SetInt("AdsUserConsent", 1);
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::Close();
    }
    void TearDown() override {
        if (game > 0 && waitpid(game, nullptr, WNOHANG) == 0) {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
        }
        engine::PlayerPrefs::Close();
        fs::remove_all(dir);
    }
    // xdotool's words on the game's window ("search" waits until it is shown).
    ProgramResult Xdotool(const std::string& display, std::vector<std::string> args) {
        return RunProgram(kXdotool, args, dir / "tools", {"DISPLAY=" + display});
    }
    // Waits until the game scene is up: its banner has been shown.
    bool WaitForTheGameScene() {
        for (auto until = std::chrono::steady_clock::now() + 60s;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(100ms))
            if (ReadAll(dir / "data" / "analytics.jsonl").find("video_ads_watch") !=
                std::string::npos)
                return true;
        return false;
    }
    // The game's exit, or nothing if it is still running after a while.
    std::optional<ProgramResult> WaitForExit() {
        for (auto until = std::chrono::steady_clock::now() + 30s;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(50ms)) {
            int status = 0;
            if (waitpid(game, &status, WNOHANG) == game) {
                game = -1;
                return ResultOf(status, dir);
            }
        }
        return std::nullopt;
    }
    fs::path dir;
    pid_t game = -1;
};
}  // namespace

TEST_P(WindowCloseTest, TheGameEndsCleanlyAndKeepsWhatItSaved) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    game = StartProgram(CALORIE_DASH, {"--assets", "assets", "--data-dir", (dir / "data").string()},
                        dir,
                        {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy", GameAsanOptions()});
    ASSERT_GT(game, 0);
    ProgramResult found = Xdotool(display.name(), {"search", "--sync", "--name", "Calorie Dash"});
    std::string window = found.out.substr(0, found.out.find('\n'));
    ASSERT_TRUE(WaitForTheGameScene() && !window.empty()) << ReadAll(dir / "program.err");

    switch (GetParam().how) {
        case Closing::DestroyedWindow:
            Xdotool(display.name(), {"windowclose", window});
            break;
        case Closing::KilledConnection:
            Xdotool(display.name(), {"windowkill", window});
            break;
        case Closing::Terminated:
            kill(game, SIGTERM);  // SDL turns it into a quit request
            break;
    }
    std::optional<ProgramResult> ended = WaitForExit();
    ASSERT_TRUE(ended) << "still running after the window was closed\n"
                       << ReadAll(dir / "program.err");
    EXPECT_EQ(ended->exitCode, 0) << ended->err;
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir / "data"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("Stage"));
    EXPECT_NE(ReadAll(dir / "data" / "analytics.jsonl").find("attribution_session_start"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, WindowCloseTest,
    ::testing::Values(CloseCase{"DestroyedFromOutside", Closing::DestroyedWindow},
                      CloseCase{"ConnectionKilled", Closing::KilledConnection},
                      CloseCase{"Terminated", Closing::Terminated}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.what); });
