/*
 * Replays timed pointer events from script text, files or chained calls, and checks what Input
 * reports frame by frame. A script is parsed or built first, then installed as the input backend,
 * and Run ticks the runtime and records the pointer after each tick. Event times are in seconds
 * and positions are fractions of the screen measured from the bottom, so y is not flipped. The
 * parsing tests check that bad lines are reported and skipped, and that sources which are not
 * regular files are refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/scripted_pointer.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

struct Frame {
    bool down, held, up;
    Vector2 position;
};

class ScriptedPointerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::ResetForTests();
        Screen::SetSize(540, 960);
    }
    void TearDown() override {
        InputBackend::Uninstall();
        Runtime::ResetForTests();
    }
    // The pointer as the game sees it after each of `n` frames; index 0 is frame 1.
    std::vector<Frame> Run(int n) {
        std::vector<Frame> frames;
        for (int i = 0; i < n; ++i) {
            // The tick comes first, so each record holds the state that this frame's events
            // produced.
            Runtime::Tick(kFrame);
            frames.push_back({Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp(),
                              Input::pointerPosition()});
        }
        return frames;
    }
};
}  // namespace

TEST_F(ScriptedPointerTest, FileReplaysDownHeldAndUpOnTheirFrames) {
    auto path = std::filesystem::temp_directory_path() / "cd_pointer_script.txt";
    {
        // The inner scope closes the stream, which flushes the text to disk before LoadFile reads
        // it.
        std::ofstream f(path);
        f << "# a drag to the right\n"
             "0.1 down 0.5 0.25\n"
             "\n"
             "0.2 move 0.6 0.25\n"
             "0.3 up 0.6 0.5\n";
    }
    std::vector<std::string> errors;
    auto script = ScriptedPointer::LoadFile(path, &errors);
    // The script holds its parsed events, so the file can go before the replay starts.
    std::filesystem::remove(path);
    ASSERT_TRUE(script);
    EXPECT_TRUE(errors.empty());
    InputBackend::Install(script);

    auto f = Run(20);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(f[i].held) << "frame " << i + 1;
    // 0.1 s is the sixth frame at 60 frames a second.
    EXPECT_TRUE(f[5].down && f[5].held && !f[5].up);
    // 0.5 * 540 = 270 and 0.25 * 960 = 240.
    EXPECT_EQ(f[5].position, Vector2(270, 240));
    for (int i = 6; i < 17; ++i) {
        EXPECT_FALSE(f[i].down) << "frame " << i + 1;
        EXPECT_TRUE(f[i].held) << "frame " << i + 1;
    }
    EXPECT_EQ(f[10].position, Vector2(270, 240));
    // Index 11 is frame 12, which ends at 0.2 s, the time of the move. x becomes 0.6 * 540 = 324.
    EXPECT_EQ(f[11].position, Vector2(324, 240));
    // Frame 18 ends at 0.3 s. The pointer is no longer held in the frame that reports the release.
    EXPECT_TRUE(f[17].up && !f[17].held && !f[17].down);
    EXPECT_EQ(f[17].position, Vector2(324, 480));
    EXPECT_FALSE(f[18].up);
    EXPECT_TRUE(script->finished());
}

TEST_F(ScriptedPointerTest, BadLinesAreReportedWithTheirNumbersAndSkipped) {
    LogCapture log;
    std::vector<std::string> errors;
    auto script = ScriptedPointer::Parse(
        "0 down 0.5 0.5\n"
        "0.5 jump 0.5 0.5\n"
        "# fine\n"
        "x up 0.5 0.5\n"
        "1 up 0.5\n"
        "-1 up 0.5 0.5\n"
        "1 up 0.5 nan\n"
        "2 up 0.5 0.5\n",
        "tap.txt", &errors);
    // The five bad lines have an unknown action, a time that is no number, a missing coordinate, a
    // negative time and a NaN coordinate. Comment lines count towards the line numbers but are no
    // errors.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], "tap.txt:2: unknown action 'jump'");
    // rfind with position 0 is a prefix test: the file name and line number are fixed, the wording
    // after them is free.
    EXPECT_EQ(errors[1].rfind("tap.txt:4: ", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2].rfind("tap.txt:5: ", 0), 0u) << errors[2];
    EXPECT_EQ(errors[3].rfind("tap.txt:6: ", 0), 0u) << errors[3];
    EXPECT_EQ(errors[4].rfind("tap.txt:7: ", 0), 0u) << errors[4];
    EXPECT_TRUE(log.Contains("tap.txt:2:", LogLevel::Warning));
    // Only the first and the last line survive.
    ASSERT_EQ(script->events().size(), 2u);
    EXPECT_EQ(script->events()[1].action, ScriptedPointer::Action::Up);
}

TEST_F(ScriptedPointerTest, MissingFileIsAnError) {
    LogCapture log;
    EXPECT_FALSE(ScriptedPointer::LoadFile("/nonexistent/script.txt"));
    EXPECT_TRUE(log.Contains("script.txt", LogLevel::Error));
}

TEST_F(ScriptedPointerTest, BuiltInCodeEventsKeepTimeOrderAndShareAFrame) {
    auto script = std::make_shared<ScriptedPointer>();
    // Added out of order; the press and the release fall into the same frame.
    script->Up(0.01, {0.1f, 0.1f}).Down(0.005, {0.0f, 0.0f}).Tap(0.05, {1.0f, 1.0f});
    InputBackend::Install(script);
    auto f = Run(5);
    // Frame 1 ends at about 0.0167 s and so covers both 0.005 and 0.01. The press must be applied
    // before the release although it was added later.
    EXPECT_TRUE(f[0].down && f[0].up);
    EXPECT_FALSE(f[1].down || f[1].held || f[1].up);
    EXPECT_TRUE(f[2].down);
    EXPECT_EQ(f[2].position, Vector2(540, 960));
    EXPECT_TRUE(f[3].held && !f[3].down);
    // This frame ends at about 0.083 s, so a tap pressed at 0.05 s has to stay down for longer
    // than 0.033 s.
    EXPECT_TRUE(f[4].held);
}

TEST_F(ScriptedPointerTest, InstallingABackendReleasesThePointer) {
    auto script = std::make_shared<ScriptedPointer>();
    script->Down(0.0, {0.5f, 0.5f});
    InputBackend::Install(script);
    Run(1);
    EXPECT_TRUE(Input::GetPointer());
    // The pointer is still held here. Swapping the backend must drop the press at once, without a
    // tick, because the new script has no release for it.
    InputBackend::Install(std::make_shared<ScriptedPointer>());
    EXPECT_FALSE(Input::GetPointer());
    InputBackend::Uninstall();
    Run(1);
    EXPECT_FALSE(Input::GetPointer());
}

TEST_F(ScriptedPointerTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    // The process id keeps test runs that share the temporary directory apart.
    auto dir =
        std::filesystem::temp_directory_path() / ("cd_pointer_dir_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // A directory and a device stand for paths that exist but are not regular files. /dev/zero has
    // no end, so reading it to the end would never return.
    for (const std::filesystem::path& path : {dir, std::filesystem::path("/dev/zero")}) {
        std::vector<std::string> errors;
        EXPECT_FALSE(ScriptedPointer::LoadFile(path, &errors)) << path;
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("not a file"), std::string::npos) << errors[0];
    }
    std::filesystem::remove_all(dir);
}

TEST_F(ScriptedPointerTest, ALongScriptIsSortedOnceKeepingEqualTimesInOrder) {
    // Written backwards, with two events at each time; many bad lines besides.
    std::string text;
    const int kTimes = 50000;
    for (int i = kTimes; i > 0; --i) {
        // Both lines of a pair use the same text, so they parse to exactly equal times.
        std::string at = std::to_string(i * 0.01);
        text += at + " down 0.1 0.1\n" + at + " up 0.2 0.2\n" + "oops\n";
    }
    LogCapture log;
    std::vector<std::string> errors;
    auto script = ScriptedPointer::Parse(text, "long.txt", &errors);
    const auto& events = script->events();
    ASSERT_EQ(events.size(), 2u * kTimes);
    for (size_t i = 0; i + 1 < events.size(); ++i) {
        ASSERT_LE(events[i].seconds, events[i + 1].seconds) << i;
        // In the text the press stands before the release at each time, so a sort that is not
        // stable could swap them and fail here.
        if (events[i].seconds == events[i + 1].seconds) {
            EXPECT_EQ(events[i].action, ScriptedPointer::Action::Down);
            EXPECT_EQ(events[i + 1].action, ScriptedPointer::Action::Up);
        }
    }
    // There are 50000 bad lines, but the list stops at the cap.
    EXPECT_EQ(errors.size(), static_cast<size_t>(ScriptedPointer::kMaxReportedLines));
    // One log line more than the cap is allowed.
    EXPECT_LE(log.lines().size(), static_cast<size_t>(ScriptedPointer::kMaxReportedLines) + 1);
}
