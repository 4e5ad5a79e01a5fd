/*
 * Turns a session into a stream of entries stamped with frame numbers, or feeds such a stream back
 * and compares the second run with the first. One static State carries the mode, the writer and
 * the replay's queues between the free functions and the callbacks they install. Prepare picks the
 * mode and has to come first; Begin then opens the writer or fills the queues, ConfigureApp
 * supplies frame times and StartUp adds the per-frame work. In a replay the queues are eaten from
 * the front, and the first difference asks the program to quit. Finish turns the outcome into an
 * exit code.
 */
#include "session.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>

#include "engine/core/data.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/wall_clock.h"
#include "engine/input/backend.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "game/core/user.h"
#include "game/gameplay/player.h"
#include "recording.h"
#include "run_log.h"

namespace fs = std::filesystem;

namespace Session {

namespace {
using HC::Core::User;
using Recording::Entry;

enum class Mode { None, Record, Replay };

struct State {
    Mode mode = Mode::None;
    // The caller's object, not a copy: it must outlive Prepare, since BeginRecording and StartUp
    // read it again.
    GameOptions* options = nullptr;
    bool showHeadless = true;  // a replay drawn or not, whatever the recording was
    fs::path tempData;         // a replay's own data folder, removed at the end
    // Recording
    Recording::Writer writer;
    // Starts at a value no frame length has, so the first frame writes its length.
    float lastFrameTime = -1.0f;
    int lastWidth = 0, lastHeight = 0;
    // Starting at 0 means no check is written during the first second.
    long lastCheckSecond = 0;
    // Replaying
    Recording::File file;
    // Each queue keeps the order of the file and has its own consumer, so waiting for a later
    // pointer event does not hold up a clock reading or a check.
    std::deque<Entry> frameEntries, inputEntries, clocks, checks, runLines;
    // Stays in force until another FrameTime entry replaces it, because the recording holds only
    // changes.
    float frameTime = 1.0f / 60.0f;
    double lastClock = 0.0;
    // Negative as long as the replay has matched; otherwise the frame of the first difference.
    long driftFrame = -1;
    std::string drift;
};

State& S() {
    static State s;
    return s;
}

// Frame times, pauses and screen sizes use this number on both sides: a change noted as frame 101
// while the counter shows 100 is also taken by ReplayFrame while the counter shows 100.
long NextFrame() {
    return engine::Time::frameCount() + 1;
}

void Note(Entry entry) {
    S().writer.Add(entry);
}

Entry Make(Entry::Kind kind, long frame) {
    Entry e;
    e.kind = kind;
    e.frame = frame;
    return e;
}

// Stops a replay at the first difference from the recording.
void Drift(const std::string& what) {
    State& s = S();
    // Later differences tend to follow from the first, and callbacks may still run before the quit
    // takes effect, so only the first is kept.
    if (s.driftFrame >= 0) return;
    s.driftFrame = engine::Time::frameCount();
    s.drift = what;
    engine::Runtime::RequestQuit();
}

// Nine significant digits tell any two different floats apart, so a drift message never shows the
// same text for two coordinates that compared unequal.
std::string Place(engine::Vector3 v) {
    char text[96];
    std::snprintf(text, sizeof(text), "(%.9g, %.9g, %.9g)", v.x, v.y, v.z);
    return text;
}

// The runner's place once a second of unscaled time: recorded, or compared.
void CheckRunner() {
    State& s = S();
    long second = static_cast<long>(std::floor(engine::Time::unscaledTime()));
    HC::Core::Player* runner = HC::Core::Player::user;
    if (s.mode == Mode::Record) {
        // Times of 3.98, 4.01 and 4.50 give seconds 3, 4 and 4, so the third writes nothing. With
        // no runner the second is not used up, and the check is written as soon as one exists.
        if (second <= s.lastCheckSecond || !runner) return;
        s.lastCheckSecond = second;
        Entry e = Make(Entry::Kind::Check, engine::Time::frameCount());
        e.vector = runner->transform()->position();
        Note(e);
        return;
    }
    // A replay goes by the recorded frames, not by its own seconds, so both runs are compared at
    // the same point.
    while (!s.checks.empty() && s.checks.front().frame <= engine::Time::frameCount()) {
        Entry expected = s.checks.front();
        s.checks.pop_front();
        if (!runner) {
            Drift("the runner is gone where the recording has it at " + Place(expected.vector));
            return;
        }
        engine::Vector3 at = runner->transform()->position();
        // Compared exactly, with no tolerance: a replay gets the same frame times, clock and
        // input, so even a difference in the last bit means that the runs have parted.
        if (at.x != expected.vector.x || at.y != expected.vector.y || at.z != expected.vector.z) {
            Drift("the runner is at " + Place(at) + " where the recording has it at " +
                  Place(expected.vector));
            return;
        }
    }
}

// Does nothing when there is no hub, or when the name is none of these three.
void PerformCall(const std::string& name) {
    User* user = User::instance;
    if (!user) return;
    if (name == "RunGame") user->RunGame();
    if (name == "Fail") user->Fail();
    if (name == "Restart") user->Restart();
}

// Runs of a session played by hand (or by a script) start when the hub runs
// and end when their scene is left after a win or a failure.
class RunWatcher {
  public:
    static void Install() {
        engine::Runtime::AddHook(
            engine::FramePhase::Input, [] { Watch(); }, -900);
    }

  private:
    static void Watch() {
        User* user = User::instance;
        // The hub can be absent or replaced between frames, so the pointer is polled and the
        // handlers are added once for each change of hub.
        if (user != watched_) {
            watched_ = user;
            if (user) {
                user->onRestart += [] { End(); };
                user->onApplicationQuit += [] { End(); };
            }
        }
        // The flag holds until End, so a run that lasts many frames is started once.
        if (user && !inRun_ && user->gameIsRunning()) {
            inRun_ = true;
            RunLog::Start();
        }
    }
    static void End() {
        User* user = User::instance;
        // A run left with neither a win nor a failure gets no report. Clearing the flag below also
        // keeps a second event from reporting the same run again.
        if (inRun_ && user && (user->gameWinned() || user->gameFailed()))
            RunLog::Report(user->gameWinned());
        inRun_ = false;
    }
    static inline User* watched_ = nullptr;
    static inline bool inRun_ = false;
};

// Feeds the recorded pointer, and the built-in player's runs and calls, at
// their frames.
class ReplayInput : public engine::InputBackend {
  public:
    void Poll() override {
        State& s = S();
        long frame = engine::Time::frameCount();
        // Entries of one frame are applied in recorded order, so a press and a release in the same
        // frame still arrive as a tap.
        while (!s.inputEntries.empty() && s.inputEntries.front().frame <= frame) {
            Entry e = s.inputEntries.front();
            s.inputEntries.pop_front();
            Apply(e);
        }
    }

  private:
    static void Apply(const Entry& e) {
        engine::Vector2 at(e.vector.x, e.vector.y);
        switch (e.kind) {
            case Entry::Kind::Pointer:
                // The recorder stores InputFeed::Event cast to an integer, so reordering that enum
                // would change what existing recordings mean.
                if (e.pointer == 0) engine::InputFeed::Press(at);
                if (e.pointer == 1) engine::InputFeed::Move(at);
                if (e.pointer == 2) engine::InputFeed::Release(at);
                break;
            case Entry::Kind::RunStart:
                RunLog::Start();
                break;
            case Entry::Kind::RunEnd: {
                // Only the result is taken from the recorded line; a line that does not parse
                // counts as a failure. Report builds its own line, which the observer set in
                // BeginReplay compares with the recorded one.
                auto line = engine::DataNode::Parse(e.text);
                RunLog::Report(line && (*line)["result"].AsString() == "win");
                break;
            }
            case Entry::Kind::Call:
                PerformCall(e.text);
                break;
            default:
                break;
        }
    }
};

float RecordFrame(float dt) {
    State& s = S();
    long frame = NextFrame();
    if (dt != s.lastFrameTime) {
        s.lastFrameTime = dt;
        Entry e = Make(Entry::Kind::FrameTime, frame);
        e.number = dt;
        Note(e);
    }
    if (engine::Screen::width() != s.lastWidth || engine::Screen::height() != s.lastHeight) {
        s.lastWidth = engine::Screen::width();
        s.lastHeight = engine::Screen::height();
        Entry e = Make(Entry::Kind::Screen, frame);
        e.vector = {static_cast<float>(s.lastWidth), static_cast<float>(s.lastHeight), 0.0f};
        Note(e);
    }
    return dt;
}

// The real frame length is ignored. With entries of 0.016 at frame 1 and 0.033 at frame 5, frames
// 1 to 4 get 0.016 and later ones 0.033.
float ReplayFrame(float) {
    State& s = S();
    long frame = NextFrame();
    while (!s.frameEntries.empty() && s.frameEntries.front().frame <= frame) {
        Entry e = s.frameEntries.front();
        s.frameEntries.pop_front();
        if (e.kind == Entry::Kind::FrameTime) s.frameTime = static_cast<float>(e.number);
        if (e.kind == Entry::Kind::Pause) engine::Runtime::SendApplicationPause(e.number != 0.0);
        if (e.kind == Entry::Kind::Screen)
            engine::Screen::SetSize(static_cast<int>(e.vector.x), static_cast<int>(e.vector.y),
                                    engine::Screen::PhoneDpi(static_cast<int>(e.vector.x),
                                                             static_cast<int>(e.vector.y)));
    }
    return s.frameTime;
}

// Relies on the file being in frame order, since consumers look only at the front of a queue and
// stop at the first entry that is still to come.
void SortEntries() {
    State& s = S();
    for (const Entry& e : s.file.entries) {
        switch (e.kind) {
            case Entry::Kind::FrameTime:
            case Entry::Kind::Pause:
            case Entry::Kind::Screen:
                s.frameEntries.push_back(e);
                break;
            case Entry::Kind::Clock:
                s.clocks.push_back(e);
                break;
            case Entry::Kind::Check:
                s.checks.push_back(e);
                break;
            case Entry::Kind::RunEnd:
                s.runLines.push_back(e);
                // With the built-in player the entry is needed twice: here to make ReplayInput end
                // the run, and in runLines as the text to compare. In a session played by hand
                // RunWatcher ends the run itself.
                if (s.file.header.autoplay) s.inputEntries.push_back(e);
                break;
            case Entry::Kind::RunStart:
                if (s.file.header.autoplay) s.inputEntries.push_back(e);
                break;
            case Entry::Kind::Pointer:
            case Entry::Kind::Call:
                s.inputEntries.push_back(e);
                break;
        }
    }
}

// What the recording keeps of the command line: not where files are.
std::vector<std::string> RecordedArgs(const std::vector<std::string>& args) {
    std::vector<std::string> kept;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--record" || a == "--data-dir" || a == "--assets" || a == "--input" ||
            a == "--screenshot" || a == "--at" || a == "--bench-frames") {
            // Skips the option's value too: "--record", "a.rec", "--autoplay" leaves only
            // "--autoplay".
            ++i;
            continue;
        }
        kept.push_back(a);
    }
    return kept;
}

// Returns an exit code so that callers can refuse in one statement; 2 keeps a refusal apart from
// the 1 that Finish gives for a failed replay.
std::optional<int> Refuse(const std::string& message) {
    std::fprintf(stderr, "calorie-dash: %s\n", message.c_str());
    return 2;
}

std::optional<int> BeginRecording(const std::vector<std::string>& args, const fs::path& assets) {
    State& s = S();
    Recording::Header header;
    header.version = Recording::GameVersion();
    header.assets = Recording::AssetsDigest(assets.string());
    header.args = RecordedArgs(args);
    header.autoplay = s.options->autoplay;
    // Taken before play begins, because BeginReplay puts this state back as the replay's starting
    // point.
    header.store = Recording::ReadStore();
    if (!s.writer.Open(s.options->recordFile, header))
        return Refuse("cannot write the recording " + s.options->recordFile);
    engine::InputFeed::SetObserver([](engine::InputFeed::Event event, engine::Vector2 at) {
        Entry e = Make(Entry::Kind::Pointer, engine::Time::frameCount());
        e.pointer = static_cast<int>(event);
        e.vector = {at.x, at.y, 0.0f};
        Note(e);
    });
    // The value written is the very one handed to the game, so a replay that asks as often gets
    // the same answers.
    engine::WallClock::Override([] {
        Entry e = Make(Entry::Kind::Clock, engine::Time::frameCount());
        e.number = engine::WallClock::EngineNow();
        Note(e);
        return e.number;
    });
    RunLog::SetObserver([](bool start, const std::string& line) {
        Entry e =
            Make(start ? Entry::Kind::RunStart : Entry::Kind::RunEnd, engine::Time::frameCount());
        e.text = line;
        Note(e);
    });
    return std::nullopt;
}

std::optional<int> BeginReplay(const fs::path& assets) {
    State& s = S();
    const Recording::Header& header = s.file.header;
    if (header.version != Recording::GameVersion())
        return Refuse("the recording was made with version " + header.version +
                      " of the game; this is version " + Recording::GameVersion());
    if (header.assets != Recording::AssetsDigest(assets.string()))
        return Refuse("the recording was made with other assets than " + assets.string() +
                      " (their digests differ)");
    // Comes after both checks, so a refused recording leaves the store as it was.
    Recording::WriteStore(header.store);
    SortEntries();
    // Readings are handed out by order of call, not by frame: one extra read of the clock in a
    // replay shifts every later answer. Once they run out, the last one repeats.
    engine::WallClock::Override([] {
        State& st = S();
        if (!st.clocks.empty()) {
            st.lastClock = st.clocks.front().number;
            st.clocks.pop_front();
        }
        return st.lastClock;
    });
    RunLog::SetObserver([](bool start, const std::string& line) {
        State& st = S();
        if (start) return;
        if (st.runLines.empty()) {
            Drift("a run ended that the recording does not have: " + line);
            return;
        }
        std::string expected = st.runLines.front().text;
        st.runLines.pop_front();
        auto a = engine::DataNode::Parse(line), b = engine::DataNode::Parse(expected);
        // Both lines are parsed and dumped again, so spacing does not count as a difference; a
        // line that fails to parse does.
        if (!a || !b || a->Dump() != b->Dump())
            Drift("the run ended as " + line + " where the recording has " + expected);
    });
    return std::nullopt;
}
}  // namespace

std::optional<int> Prepare(GameOptions& options) {
    State& s = S();
    s.options = &options;
    if (!options.recordFile.empty()) {
        s.mode = Mode::Record;
        return std::nullopt;
    }
    if (options.replayFile.empty()) return std::nullopt;
    std::string error;
    auto file = Recording::Load(options.replayFile, error);
    if (!file) return Refuse(error);
    if (!file->complete)
        std::fprintf(stderr,
                     "calorie-dash: %s has no end line (the game stopped before closing it); "
                     "replaying its %ld frames\n",
                     options.replayFile.c_str(), file->frames);
    // Starts from defaults, so apart from the replay file and the two folders copied below,
    // nothing given on the replay's own command line reaches the game's options.
    GameOptions recorded;
    if (auto bad = ParseOptions(file->header.args, recorded))
        return Refuse("the recording's command line is not understood: " + *bad);
    recorded.replayFile = options.replayFile;
    recorded.dataDir = options.dataDir;
    recorded.assetsDir = options.assetsDir;
    // Has to be read before options is overwritten below.
    s.showHeadless = options.headless;
    // BeginReplay overwrites the store, so without a named folder the replay gets a throwaway one
    // and the player's saved progress stays out of it. tempData stays empty for a named folder,
    // which keeps Finish from deleting that.
    if (recorded.dataDir.empty()) {
        char pattern[] = "/tmp/calorie-dash-replay-XXXXXX";
        if (!mkdtemp(pattern)) return Refuse("cannot make a data folder for the replay");
        s.tempData = pattern;
        recorded.dataDir = pattern;
    }
    // Left until nothing can fail any more, so a refusal does not change the caller's options.
    options = recorded;
    s.file = std::move(*file);
    s.mode = Mode::Replay;
    return std::nullopt;
}

std::optional<int> Begin(const std::vector<std::string>& args, const fs::path& assets) {
    switch (S().mode) {
        case Mode::Record:
            return BeginRecording(args, assets);
        case Mode::Replay:
            return BeginReplay(assets);
        case Mode::None:
            break;
    }
    return std::nullopt;
}

void ConfigureApp(engine::AppOptions& app) {
    State& s = S();
    if (s.mode == Mode::Record) {
        app.frameTime = RecordFrame;
        app.onPause = [](bool paused) {
            Entry e = Make(Entry::Kind::Pause, NextFrame());
            e.number = paused ? 1.0 : 0.0;
            Note(e);
        };
    }
    if (s.mode != Mode::Replay) return;
    app.mode = s.showHeadless ? engine::AppMode::Headless : engine::AppMode::Window;
    app.sound = !s.showHeadless;
    // The pointer comes from the recording; a script would add input that the recording does not
    // have.
    app.inputScript.clear();
    app.maxFrames = s.file.frames;
    app.frameTime = ReplayFrame;
    // The app opens at the first recorded size; later changes arrive through ReplayFrame.
    for (const Entry& e : s.file.entries)
        if (e.kind == Entry::Kind::Screen) {
            app.width = static_cast<int>(e.vector.x);
            app.height = static_cast<int>(e.vector.y);
            break;
        }
}

void StartUp() {
    State& s = S();
    if (s.mode == Mode::None) return;
    engine::Runtime::AddHook(engine::FramePhase::EndOfFrame, CheckRunner);
    if (s.mode == Mode::Replay) engine::InputBackend::Install(std::make_shared<ReplayInput>());
    // With the built-in player, a replay already gets its run starts and ends from the recorded
    // entries, and a watcher on top would report them a second time.
    bool botRuns = s.mode == Mode::Record ? s.options->autoplay : s.file.header.autoplay;
    if (!botRuns) RunWatcher::Install();
}

int Finish(int code) {
    State& s = S();
    if (s.mode == Mode::Record) {
        s.writer.Close(engine::Time::frameCount());
        engine::InputFeed::SetObserver(nullptr);
        engine::WallClock::Override(nullptr);
    }
    if (s.mode != Mode::Replay) return code;
    engine::WallClock::Override(nullptr);
    if (!s.tempData.empty()) {
        // The store is closed before its folder goes. The error code overload keeps a failed
        // removal from throwing, and the exit code is not affected by it.
        engine::PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(s.tempData, ec);
    }
    // Tested before the leftovers below, because a drift quits early and usually leaves entries
    // unreached as well.
    if (s.driftFrame >= 0) {
        std::fprintf(stderr, "calorie-dash: the replay drifted at frame %ld: %s\n", s.driftFrame,
                     s.drift.c_str());
        return 1;
    }
    // Only run lines and checks count here; unused clock readings or input do not fail the replay.
    if (!s.runLines.empty() || !s.checks.empty()) {
        std::fprintf(stderr,
                     "calorie-dash: the replay ended before the recording did (%zu run lines "
                     "and %zu checks not reached)\n",
                     s.runLines.size(), s.checks.size());
        return 1;
    }
    engine::JsonLine inner;
    inner.Add("frames", s.file.frames).Add("runs", RunLog::runs()).Add("same", true);
    engine::JsonLine line;
    line.Add("replay", inner);
    std::printf("%s\n", line.str().c_str());
    return code;
}

bool recording() {
    return S().mode == Mode::Record;
}
bool replaying() {
    return S().mode == Mode::Replay;
}

void BotCall(const std::string& name) {
    // Noted before the call is made, so it stands in the recording ahead of any entries that the
    // call itself brings about.
    if (S().mode == Mode::Record) {
        Entry e = Make(Entry::Kind::Call, engine::Time::frameCount());
        e.text = name;
        Note(e);
    }
    PerformCall(name);
}

}  // namespace Session
