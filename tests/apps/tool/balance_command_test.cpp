// calorie-dash-tool balance: its table agrees with the runs' own lines, and
// Ctrl-C writes the report of what finished.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "run_tool.h"

namespace fs = std::filesystem;
using tool::testing::ReadAll;
using tool::testing::RunTool;

namespace {

// Gives each test an empty scratch folder named after the process id, for the tool's reports and
// captured output.
class BalanceCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("cd-balance-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(BalanceCommandTest, TheTableAgreesWithTheRunLines) {
    // Two levels, two skills and three seeds make 2 x 2 x 3 = 12 runs, spread over two jobs.
    auto r = RunTool({"balance", "--levels", "2-3", "--seeds", "3", "--skills", "0,1", "--jobs",
                      "2", "--assets", "assets", "--out", (dir_ / "out").string()},
                     dir_);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(ReadAll(dir_ / "out" / "report.html").find("<svg"), std::string::npos);

    // Wins per level and skill, counted from the lines the game printed.
    std::map<std::string, int> runs, wins;
    std::istringstream lines(ReadAll(dir_ / "out" / "runs.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        // The key has the form "level,skill", such as "2,0", to match the cells of the table. The
        // skill is mapped to "0" or "1" by hand because std::to_string on a double would give
        // "0.000000".
        std::string key = std::to_string(j["line"]["level"].get<int>()) + "," +
                          (j["skill"].get<double>() == 0 ? "0" : "1");
        runs[key]++;
        // Adds 0 or 1, so a pair that never wins still gets its entry, with zero wins.
        wins[key] += j["line"]["result"] == "win";
        EXPECT_FALSE(j["line"]["calories_along"].empty());
    }
    std::istringstream csv(ReadAll(dir_ / "out" / "levels.csv"));
    std::string row;
    std::getline(csv, row);  // the header
    int rows = 0;
    while (std::getline(csv, row)) {
        ++rows;
        std::vector<std::string> cells;
        std::string cell;
        bool quoted = false;
        // The added comma closes the last cell, which otherwise would never be pushed. Commas
        // between quotes stay in the cell: 2,"a,b",3 gives the cells 2, then a,b and then 3.
        for (char c : row + ",") {
            if (c == '"') quoted = !quoted;
            if (c == ',' && !quoted) {
                cells.push_back(cell);
                cell.clear();
            } else if (c != '"') {
                cell += c;
            }
        }
        // Columns are taken by position: 0 is the level, 3 the skill, 4 the runs and 5 the wins.
        // Moving a column in levels.csv means changing these indices.
        std::string key = cells[0] + "," + cells[3];
        EXPECT_EQ(std::stoi(cells[4]), runs[key]) << row;
        EXPECT_EQ(std::stoi(cells[5]), wins[key]) << row;
        // One run per seed. A row for a pair that was never played would find a count of 0 here
        // and fail.
        EXPECT_EQ(runs[key], 3) << row;
    }
    // Two levels times two skills; without this, a table with missing rows would pass.
    EXPECT_EQ(rows, 4);
}

TEST_F(BalanceCommandTest, AnInterruptedReportHoldsWhatFinished) {
    // Started with fork rather than RunTool because the test needs the process id to signal the
    // tool while it is still working.
    pid_t child = fork();
    if (child == 0) {
        freopen((dir_ / "out.txt").c_str(), "w", stdout);
        freopen((dir_ / "err.txt").c_str(), "w", stderr);
        execl(CALORIE_DASH_TOOL, CALORIE_DASH_TOOL, "balance", "--seeds", "40", "--jobs", "2",
              "--assets", "assets", "--out", (dir_ / "out").c_str(), nullptr);
        // Reached only when execl fails. _exit leaves without running the exit handlers the child
        // inherited from the test process.
        _exit(127);
    }
    // Some runs finish, far from all.
    for (int i = 0; i < 200 && !fs::exists(dir_ / "out" / "runs.jsonl"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // An existing file may still be empty, so this waits about 6 s at most (300 x 20 ms) for the
    // first finished run to be written.
    for (int i = 0; i < 300 && fs::file_size(dir_ / "out" / "runs.jsonl") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // True only if the tool caught SIGINT and exited by itself; dying from the signal would make
    // it false.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string html = ReadAll(dir_ / "out" / "report.html");
    EXPECT_NE(html.find("Stopped before every run finished"), std::string::npos);
    EXPECT_NE(ReadAll(dir_ / "out.txt").find("stopped before the end"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "out" / "data")) << "the runs' data folders are removed";
}

TEST_F(BalanceCommandTest, BadOptionsAreRefused) {
    // In turn: no --out, a level range that runs backwards, a skill of 2 next to an acceptable
    // 0.5, and zero seeds.
    for (std::vector<std::string> args : {std::vector<std::string>{"balance"},
                                          {"balance", "--out", "x", "--levels", "3-1"},
                                          {"balance", "--out", "x", "--skills", "0.5,2"},
                                          {"balance", "--out", "x", "--seeds", "0"}}) {
        auto r = RunTool(args, dir_);
        EXPECT_EQ(r.exitCode, 2) << args.back();
    }
}

}  // namespace
