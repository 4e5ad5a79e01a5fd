// calorie-dash-tool balance: plays every chosen level many times at several
// skills of the built-in player, in parallel game processes, and writes the
// balance report of what came out.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/calorie-dash-tool/balance_report.h"
#include "apps/calorie-dash-tool/command.h"
#include "engine/core/data.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/core/level_catalog.h"

// POSIX provides this variable but leaves its declaration to the program. Start hands it to
// posix_spawn, so each game process gets the tool's own environment.
extern char** environ;

namespace tool {

namespace {
namespace fs = std::filesystem;

const char* kUsage =
    "usage: calorie-dash-tool balance [--levels A-B] [--seeds N] [--skills S,S,...]\n"
    "                                 [--jobs J] [--assets DIR] [--game PROGRAM] --out DIR\n"
    "\n"
    "Plays every chosen level N times (seeds 1..N, default 20) at each skill of the\n"
    "built-in player (default 0.3,0.6,0.9), without revives, in J game processes\n"
    "at a time (default: the number of cores), and writes DIR/report.html,\n"
    "DIR/levels.csv and every run's line in DIR/runs.jsonl. Ctrl-C stops it and\n"
    "writes the report of the runs that finished.\n";

// The only state the signal handler touches. A handler may do very little, so it just sets this
// flag, and Balance::Run looks at it once in each turn of its loop and does the real stopping
// there.
volatile sig_atomic_t stopRequested = 0;
void OnInterrupt(int) {
    stopRequested = 1;
}

struct Options {
    // A negative last means no upper bound. "--levels 5" sets both ends to 5.
    int first = 1, last = -1;
    int seeds = 20;
    std::vector<double> skills = {0.3, 0.6, 0.9};
    // hardware_concurrency may return 0 when the count is unknown, and a limit of 0 would let no
    // job ever start.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // An empty out is refused by ParseOptions; an empty game makes Run look for the program with
    // FindGame.
    fs::path assets = "assets", out, game;
};

// One game process and what is known of it: it plays every seed of one level at one skill. From
// Start to Reap the job owns the descriptor and the child. An fd below 0 marks a job that has
// ended and waits to be erased from running_.
struct Job {
    int level = 0;
    // An index into request_.skills, not the skill itself. The results are keyed by it too, which
    // avoids comparing doubles.
    size_t skill = 0;
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // output not yet a whole line
    fs::path data;
};

// The whole text must be a number: strtod stops at the first character it cannot use, so "0.5x"
// leaves end on the x and fails. An empty text would leave end on the terminator and look
// complete, hence the separate test.
bool ParseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

// Returns an empty string when the options are good, else the message to show. Every option takes
// a value, so the arguments are read in pairs and a last word without a partner is an error before
// its name is even looked at.
std::string ParseOptions(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) return a + " needs a value";
        const std::string& v = args[++i];
        double n = 0;
        if (a == "--levels") {
            int first = 0, last = 0;
            char rest = 0;
            // The trailing %c catches text after the range: "3-7" gives 2 and passes, while "3-7x"
            // gives 3 and is refused.
            int got = std::sscanf(v.c_str(), "%d-%d%c", &first, &last, &rest);
            if (got == 1) last = first;
            if ((got != 1 && got != 2) || first < 1 || last < first)
                return "--levels needs A-B with 1 <= A <= B";
            o.first = first;
            o.last = last;
        } else if (a == "--seeds") {
            // The value is parsed as a double, so "2.5" is caught by the comparison with its whole
            // part. The range tests come first, which keeps the cast to int within what an int can
            // hold.
            if (!ParseNumber(v, n) || n < 1 || n > 10000 || n != static_cast<int>(n))
                return "--seeds needs a whole number >= 1";
            o.seeds = static_cast<int>(n);
        } else if (a == "--jobs") {
            if (!ParseNumber(v, n) || n < 1 || n > 256 || n != static_cast<int>(n))
                return "--jobs needs a whole number >= 1";
            o.jobs = static_cast<int>(n);
        } else if (a == "--skills") {
            // The given list replaces the defaults instead of adding to them.
            o.skills.clear();
            std::string word;
            std::stringstream list(v);
            // The else belongs to the inner if. An empty word, as in "0.3,,0.6", is refused by
            // ParseNumber; an empty value yields no words at all and is caught by the check after
            // the loop.
            while (std::getline(list, word, ','))
                if (!ParseNumber(word, n) || n < 0 || n > 1)
                    return "--skills needs numbers from 0 to 1, separated by commas";
                else
                    o.skills.push_back(n);
            if (o.skills.empty()) return "--skills needs at least one skill";
        } else if (a == "--out") {
            o.out = v;
        } else if (a == "--assets") {
            o.assets = v;
        } else if (a == "--game") {
            o.game = v;
        } else {
            return "unknown option " + a;
        }
    }
    if (o.out.empty()) return "--out DIR is needed";
    return "";
}

// The game program beside this one, as a build or an install lays them out.
fs::path FindGame() {
    std::error_code ec;
    // On Linux this link names the running executable, so the search does not depend on the
    // directory the tool was called from.
    fs::path self = fs::read_symlink("/proc/self/exe", ec).parent_path();
    for (fs::path candidate :
         {self / ".." / "calorie-dash" / "calorie-dash", self / "calorie-dash"})
        if (fs::exists(candidate, ec)) return fs::weakly_canonical(candidate, ec);
    return "calorie-dash";
}

// Reads the level file just for its finish type. A file that cannot be loaded or parsed gives "?",
// so the level keeps its place and its number in the list.
std::string FinishOf(const std::string& stagePath) {
    std::string asset = HC::Core::LevelCatalog::LevelAssetFor(stagePath);
    auto text = engine::Resources::LoadText(asset);
    auto level = text ? engine::DataNode::Parse(*text) : std::nullopt;
    return level ? (*level)["finishType"].AsString("Weight") : "?";
}

// Numbers the levels from 1 straight through all packs: after a first pack of 10 stages, the
// second pack starts at 11. The game gets the same number as --level, so no stage may be left out
// here, or every later number would shift. The length stays 0 until Balance::Line works it out
// from the runs.
std::vector<BalanceLevel> ShippedLevels() {
    std::vector<std::string> problems;
    auto catalog = HC::Core::LevelCatalog::ReadPacks("levels/packs.json", problems);
    std::vector<BalanceLevel> levels;
    for (const auto& pack : catalog.packs)
        for (const auto& stage : pack.stageData)
            levels.push_back(
                {static_cast<int>(levels.size()) + 1, pack.name, FinishOf(stage.path)});
    return levels;
}

// Runs the jobs and gathers their results on one thread, so nothing here needs a lock. Run queues
// a job for each level and skill, Start turns a job into a process with a pipe, Read cuts the
// pipe's output into lines, Line adds a run to the results, Reap ends the job and Write makes the
// report. An object is good for one Run: the clock starts when it is built and the counts are
// never reset.
class Balance {
  public:
    Balance(const Options& options, BalanceRequest request)
        : options_(options), request_(std::move(request)) {}
    int Run();

  private:
    bool Start(Job job);
    void Read(Job& job);
    void Line(const Job& job, const std::string& line);
    void Reap(Job& job);
    void Progress(const Job* finished);
    int Write();

    Options options_;
    // Not constant during the run: Line raises the length of its levels, and the charts are scaled
    // by that.
    BalanceRequest request_;
    BalanceResults results_;
    BalanceTotals totals_;
    std::deque<Job> waiting_;
    std::vector<Job> running_;
    std::ofstream runLines_;
    int runsDone_ = 0, runsWanted_ = 0;
    // Decides how Progress reports: a bar redrawn in place on a terminal, or one line for each
    // finished job when stderr goes to a file or a pipe.
    bool terminal_ = isatty(STDERR_FILENO);
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

// Starts the game process for a job. The job comes by value, is filled in here and joins running_
// only once the process exists, so each entry there has a real pid and descriptor.
bool Balance::Start(Job job) {
    // Each job has its own data directory, for example data/7-1 for level 7 at the second skill,
    // so processes running side by side do not share saved files. It is emptied first, so nothing
    // left by an earlier call reaches the new runs.
    job.data =
        options_.out / "data" / (std::to_string(job.level) + "-" + std::to_string(job.skill));
    fs::remove_all(job.data);
    fs::create_directories(job.data);
    std::vector<std::string> args = {options_.game.string(),
                                     "--headless",
                                     "--autoplay",
                                     "--no-revive",
                                     "--trace-calories",
                                     "--runs",
                                     std::to_string(options_.seeds),
                                     "--level",
                                     std::to_string(job.level),
                                     "--seed",
                                     "1",
                                     "--bot-skill",
                                     std::to_string(request_.skills[job.skill]),
                                     "--assets",
                                     options_.assets.string(),
                                     "--data-dir",
                                     job.data.string()};
    // posix_spawn wants writable char pointers and a null at the end. They point into the strings
    // of args, which must therefore neither change nor go away before the spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The runs are reported on the child's stdout, which becomes the pipe. Its stderr is thrown
    // away, since it would otherwise break up the progress bar.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // posix_spawn returns the error number itself and need not set errno, which is why failed goes
    // to strerror.
    int failed = posix_spawn(&job.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end: the pipe reports its end only when no process holds
    // that end open, and that end is how Read learns that a job is over.
    close(pipeFds[1]);
    if (failed != 0) {
        close(pipeFds[0]);
        std::fprintf(stderr, "balance: cannot start %s: %s\n", argv[0], std::strerror(failed));
        return false;
    }
    job.fd = pipeFds[0];
    running_.push_back(std::move(job));
    return true;
}

// Takes one whole line of a job's output. Lines that do not parse or have no "run" entry are other
// output and are passed over without being counted.
void Balance::Line(const Job& job, const std::string& text) {
    auto line = engine::DataNode::Parse(text);
    if (!line || !line->Has("run")) return;
    BalanceRun run;
    run.won = (*line)["result"].AsString() == "win";
    run.bodyType = (*line)["body_type"].AsString();
    run.money = (*line)["money"].AsInt();
    run.seconds = (*line)["game_seconds"].AsNumber();
    run.distance = (*line)["distance"].AsNumber();
    engine::DataNode along = (*line)["calories_along"];
    // Each entry is a pair of metres and calories. The index is written size_t{0} because a bare 0
    // is also a null pointer constant and could match the lookup by text key.
    for (size_t i = 0; i < along.size(); ++i)
        run.caloriesAlong.emplace_back(along[i][size_t{0}].AsNumber(), along[i][1].AsNumber());
    // The track length is worked out from how far a run got: 120 m at progress 0.4 makes 300 m.
    // Runs at 0.05 or less are left out, as dividing by so small a number would magnify any
    // rounding. The longest estimate wins.
    double progress = (*line)["progress"].AsNumber();
    for (BalanceLevel& level : request_.levels)
        if (level.number == job.level && progress > 0.05)
            level.length = std::max(level.length, run.distance / progress);
    totals_.gameSeconds += run.seconds;
    results_[job.level][job.skill].push_back(std::move(run));
    // The text goes in unquoted, so the game's own line becomes a nested object beside the skill
    // it was played at.
    runLines_ << "{\"skill\":" << request_.skills[job.skill] << ",\"line\":" << text << "}\n";
    ++runsDone_;
    Progress(nullptr);
}

// Does a single read for each readiness reported by poll. A loop that read on until the end would
// block on this job and leave the other pipes unread.
void Balance::Read(Job& job) {
    char buffer[8192];
    ssize_t got = read(job.fd, buffer, sizeof(buffer));
    // 0 means the child has closed its output, and a negative value is an error; both end the job.
    if (got <= 0) {
        Reap(job);
        return;
    }
    job.pending.append(buffer, static_cast<size_t>(got));
    // A read can stop in the middle of a line, so only text up to a newline is passed on and the
    // rest waits for the next read. A piece still without a newline when the job ends is not
    // counted as a run.
    for (size_t end; (end = job.pending.find('\n')) != std::string::npos;) {
        Line(job, job.pending.substr(0, end));
        job.pending.erase(0, end + 1);
    }
}

// Ends a job whose output is over or no longer wanted. The pipe is closed before the wait: a child
// still writing then gets an error or SIGPIPE, where it could otherwise block on a full pipe while
// waitpid waits for it. The job stays in running_, because Run may be going through that vector.
void Balance::Reap(Job& job) {
    close(job.fd);
    job.fd = -1;
    int status = 0;
    waitpid(job.pid, &status, 0);
    job.pid = -1;
    std::error_code ec;
    fs::remove_all(job.data, ec);
    Progress(&job);
}

// Called with null after each run and with the job when one ends. The bar is drawn for both; the
// plain output has a line only for an ended job.
void Balance::Progress(const Job* finished) {
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    if (terminal_) {
        const int width = 40;
        // Whole-number arithmetic: 150 of 600 runs fill 40 * 150 / 600 = 10 of the 40 places. With
        // nothing wanted the bar is full, which also avoids dividing by zero.
        int filled = runsWanted_ ? width * runsDone_ / runsWanted_ : width;
        std::fprintf(stderr, "\r[%s%s] %d/%d runs  %.0f s ", std::string(filled, '#').c_str(),
                     std::string(width - filled, '.').c_str(), runsDone_, runsWanted_, seconds);
    } else if (finished) {
        // The lookup makes an empty list for a job that gave no runs, so the report code has to
        // cope with empty lists.
        const auto& runs = results_[finished->level][finished->skill];
        int wins = 0;
        for (const BalanceRun& r : runs)
            wins += r.won;
        std::fprintf(stderr, "level %d skill %.2g: %zu runs, %d won (%d/%d runs, %.0f s)\n",
                     finished->level, request_.skills[finished->skill], runs.size(), wins,
                     runsDone_, runsWanted_, seconds);
    }
}

int Balance::Run() {
    fs::create_directories(options_.out);
    runLines_.open(options_.out / "runs.jsonl");
    // The later levels are the longer ones: started first, they do not leave
    // the other processes waiting for them at the end.
    for (auto level = request_.levels.rbegin(); level != request_.levels.rend(); ++level)
        for (size_t k = 0; k < request_.skills.size(); ++k) {
            Job job;
            job.level = level->number;
            job.skill = k;
            waiting_.push_back(job);
        }
    // Counts runs, not jobs: 30 levels at 3 skills with 20 seeds are 90 jobs and 1800 runs.
    runsWanted_ = static_cast<int>(waiting_.size()) * options_.seeds;
    signal(SIGINT, OnInterrupt);
    signal(SIGTERM, OnInterrupt);
    while ((!waiting_.empty() || !running_.empty()) && !stopRequested) {
        while (!waiting_.empty() && static_cast<int>(running_.size()) < options_.jobs) {
            Job job = waiting_.front();
            waiting_.pop_front();
            if (!Start(job)) return kExitFailure;
        }
        // Built anew each turn, so that fds[i] belongs to running_[i]. That holds only while
        // nothing is added to or erased from running_ until the reads below are done.
        std::vector<pollfd> fds;
        for (const Job& job : running_)
            fds.push_back({job.fd, POLLIN, 0});
        // 0 is the timeout and -1 comes, among other causes, from a signal breaking the wait.
        // Either way the loop condition is checked again, so a stop request is noticed within
        // about a quarter of a second.
        if (poll(fds.data(), fds.size(), 250) <= 0) continue;
        // A child that exits may show up as POLLHUP without POLLIN; Read must run for that too, as
        // it then meets the end of the output and reaps the job.
        for (size_t i = 0; i < fds.size(); ++i)
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) Read(running_[i]);
        // Erasing waits until the loop over the indices is finished. It also guarantees that the
        // stop code below meets no job with pid -1, for which kill would signal every process it
        // is allowed to.
        std::erase_if(running_, [](const Job& job) { return job.fd < 0; });
    }
    if (stopRequested) {
        totals_.stopped = true;
        // All children are told to stop before the first wait, so they shut down together and not
        // one after another.
        for (Job& job : running_)
            kill(job.pid, SIGTERM);
        for (Job& job : running_)
            Reap(job);
        running_.clear();
    }
    return Write();
}

int Balance::Write() {
    totals_.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    std::error_code ec;
    fs::remove_all(options_.out / "data", ec);
    // Leaves the line on which the bar was being redrawn, so the summary starts on a fresh one.
    if (terminal_) std::fputc('\n', stderr);
    bool written = WriteBalanceCsv(options_.out / "levels.csv", request_, results_) &&
                   WriteBalanceHtml(options_.out / "report.html", request_, results_, totals_);
    // The rate is game time over wall time: 600 s played in 30 s gives 20.
    std::printf("%d runs in %.1f s (%.0f game seconds a wall second)%s; report in %s\n", runsDone_,
                totals_.wallSeconds,
                totals_.wallSeconds > 0 ? totals_.gameSeconds / totals_.wallSeconds : 0.0,
                totals_.stopped ? ", stopped before the end" : "",
                (options_.out / "report.html").string().c_str());
    if (!written) return kExitFailure;
    // A stopped run leaves a report but still exits with failure, so a script can tell a partial
    // report from a full one.
    return totals_.stopped ? kExitFailure : kExitOk;
}

int Run(const std::vector<std::string>& args) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    Options options;
    if (std::string error = ParseOptions(args, options); !error.empty()) {
        std::fprintf(stderr, "balance: %s\n\n%s", error.c_str(), kUsage);
        return kExitUsage;
    }
    if (options.game.empty()) options.game = FindGame();
    // One absolute path serves both this process's own resources and the --assets argument of the
    // game processes.
    options.assets = fs::absolute(options.assets);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Resources::SetAssetsRoot(options.assets);
    BalanceRequest request;
    // Needs the assets root set above, because the list is read from the asset files. Levels keep
    // their overall numbers when a range is chosen: "--levels 11-12" still plays and reports them
    // as 11 and 12.
    for (BalanceLevel& level : ShippedLevels())
        if (level.number >= options.first && (options.last < 0 || level.number <= options.last))
            request.levels.push_back(level);
    if (request.levels.empty()) {
        std::fprintf(stderr, "balance: no level in %s matches\n", options.assets.string().c_str());
        return kExitUsage;
    }
    // Balance takes the skills from the request but the seeds and jobs from the options; the
    // copies of those two are for the report's heading.
    request.skills = options.skills;
    request.seeds = options.seeds;
    request.jobs = options.jobs;
    return Balance(options, std::move(request)).Run();
}
}  // namespace

// The bool exists so that its initialiser makes the call while the program starts; its value is
// not read here.
[[maybe_unused]] const bool kBalanceRegistered =
    RegisterCommandGroup({"balance", "play the levels at several skills and report", Run});

}  // namespace tool
