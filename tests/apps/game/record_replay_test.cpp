// A recorded session plays again to the same run lines; a recording that was
// changed, or made with other assets or another version, is refused; one that
// was changed and signed again drifts and says at which frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/data.h"
#include "engine/core/digest.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;
using testsupport::ProgramResult;
using testsupport::RunProgram;

namespace {

class RecordReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("cd-replay-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Plays a session with `args` into a recording; returns its run lines.
    std::string Record(std::vector<std::string> args, const std::string& name = "run.jsonl") {
        std::vector<std::string> all = {"--headless",
                                        "--assets",
                                        "assets",
                                        "--data-dir",
                                        (dir_ / "data" / name).string(),
                                        "--record",
                                        (dir_ / name).string()};
        all.insert(all.end(), args.begin(), args.end());
        ProgramResult r = RunProgram(CALORIE_DASH, all, dir_);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return RunLines(r.out);
    }
    ProgramResult Replay(const std::string& name, const std::string& assets = "assets") {
        return RunProgram(CALORIE_DASH,
                          {"--replay", (dir_ / name).string(), "--headless", "--assets", assets},
                          dir_);
    }
    static std::string RunLines(const std::string& out) {
        std::istringstream in(out);
        std::string lines;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("{\"run\":", 0) == 0) lines.append(line).append("\n");
        return lines;
    }
    // Rewrites a recording line by line and signs it again, as the game does.
    void Rewrite(const std::string& from, const std::string& to,
                 const std::function<void(size_t, std::string&)>& change) {
        std::ifstream in(dir_ / from);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        ASSERT_GT(lines.size(), 2u);
        auto end = engine::DataNode::Parse(lines.back());
        ASSERT_TRUE(end && end->Has("end"));
        lines.pop_back();
        engine::Sha256 digest;
        std::ofstream out(dir_ / to);
        for (size_t i = 0; i < lines.size(); ++i) {
            change(i, lines[i]);
            digest.Add(lines[i]).Add("\n");
            out << lines[i] << "\n";
        }
        engine::JsonLine close;
        close.Add("end", static_cast<long>((*end)["end"].AsNumber())).Add("digest", digest.Hex());
        out << close.str() << "\n";
    }

    fs::path dir_;
};

// A session played by a script and one played by the built-in player print
// the same run lines when they are played again, whatever their frame times.
TEST_F(RecordReplayTest, ScriptedAndAutoplaySessionsReplayToTheSameLines) {
    std::ofstream(dir_ / "start.txt") << "5.0 down 0.5 0.3\n5.1 up 0.5 0.3\n"
                                      << "8.0 down 0.5 0.3\n8.5 move 0.6 0.3\n9.0 up 0.6 0.3\n";
    struct Case {
        std::string name;
        std::vector<std::string> args;
    };
    for (const Case& c :
         {Case{"scripted.jsonl",
               {"--input", (dir_ / "start.txt").string(), "--frames", "3000", "--level", "1"}},
          Case{"autoplay.jsonl", {"--autoplay", "--runs", "2", "--seed", "2"}},
          // Frames of another length, as a window's are: the replay plays them,
          // not its own fixed step.
          Case{"frames.jsonl",
               {"--autoplay", "--runs", "1", "--seed", "3", "--fixed-dt", "0.03"}}}) {
        SCOPED_TRACE(c.name);
        std::string recorded = Record(c.args, c.name);
        EXPECT_FALSE(recorded.empty()) << "the session ends a run";
        ProgramResult replay = Replay(c.name);
        EXPECT_EQ(replay.exitCode, 0) << replay.err;
        EXPECT_EQ(RunLines(replay.out), recorded);
        EXPECT_NE(replay.out.find("\"same\":true"), std::string::npos) << replay.out;
    }
}

// A run that the built-in player loses is lost again in the replay.
TEST_F(RecordReplayTest, AFailedRunReplaysToTheSameFailure) {
    std::string recorded;
    for (int seed = 1; seed <= 6 && recorded.find("\"fail\"") == std::string::npos; ++seed)
        recorded = Record({"--autoplay", "--runs", "1", "--level", "30", "--bot-skill", "0",
                           "--no-revive", "--seed", std::to_string(seed)});
    ASSERT_NE(recorded.find("\"result\":\"fail\""), std::string::npos) << recorded;
    ProgramResult replay = Replay("run.jsonl");
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(RunLines(replay.out), recorded);
}

// Changed recordings are refused before they play (exit 2); a changed one
// that was signed again plays until the runner is somewhere else (exit 1).
TEST_F(RecordReplayTest, ChangedRecordingsAreRefusedOrDrift) {
    Record({"--autoplay", "--runs", "1", "--seed", "1"});
    {
        std::ifstream in(dir_ / "run.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        std::string body = text.str();
        size_t at = body.find("\"check\":[");
        ASSERT_NE(at, std::string::npos);
        body.insert(body.begin() + static_cast<long>(at) + 9, '1');  // a check moved, the digest
                                                                     // left as it was
        std::ofstream(dir_ / "tampered.jsonl") << body;
    }
    Rewrite("run.jsonl", "version.jsonl", [](size_t i, std::string& line) {
        if (i != 0) return;
        size_t at = line.find("\"version\":\"") + 11;
        line.insert(line.begin() + static_cast<long>(at), {'0', '.', '0', '.'});
    });
    fs::copy("assets", dir_ / "assets", fs::copy_options::recursive);
    std::ofstream(dir_ / "assets" / "levels" / "level_01.json", std::ios::app) << "\n";

    struct Case {
        std::string file, assets, message;
    };
    for (const Case& c : {Case{"tampered.jsonl", "assets", "changed after it was recorded"},
                          Case{"version.jsonl", "assets", "made with version 0.0."},
                          Case{"run.jsonl", (dir_ / "assets").string(), "other assets"}}) {
        SCOPED_TRACE(c.file);
        ProgramResult r = Replay(c.file, c.assets);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(RunLines(r.out), "");
    }

    // Every sideways move shifted: the runner steers elsewhere.
    Rewrite("run.jsonl", "drift.jsonl", [](size_t, std::string& line) {
        size_t at = line.find("\"pointer\":\"move\",\"at\":[");
        if (at != std::string::npos) line.insert(line.begin() + static_cast<long>(at) + 23, '1');
    });
    ProgramResult drift = Replay("drift.jsonl");
    EXPECT_EQ(drift.exitCode, 1);
    EXPECT_NE(drift.err.find("the replay drifted at frame "), std::string::npos) << drift.err;
}

}  // namespace
