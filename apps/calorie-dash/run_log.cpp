/*
 * Counts runs and prints each of them, and a closing summary, as JSON lines on standard output.
 * Start notes the time and empties the trace; Report measures from there, reads the details from
 * the live player, stage and key objects, and hands the printed text to the observer. It must
 * therefore run before those objects are replaced. The totals are kept in one shared State, which
 * PrintSummary sets against the wall clock.
 */
#include "run_log.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/data.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/core/stage.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"
#include "game/core/user_data.h"
#include "game/gameplay/body_type.h"
#include "game/gameplay/player.h"
#include "game/ui/ui_keys.h"
#include "game/ui/ui_manager.h"

namespace RunLog {

namespace {
using HC::Core::Stage;

// Metres between two samples of the calorie trace.
constexpr float kTraceStep = 5.0f;

// The summary's wall time counts the whole process, start-up included.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

struct State {
    int runs = 0, wins = 0, fails = 0;
    double gameSeconds = 0.0;
    double runStartedAt = 0.0;
    bool printed = false;
    std::function<void(bool, const std::string&)> observer;
    std::function<void(engine::JsonLine&)> summaryExtras;
    bool trace = false;
    std::vector<std::pair<float, float>> samples;  // metres run, calories
};

// The local static is built on first use, so no caller can meet it before it exists.
State& S() {
    static State s;
    return s;
}

const char* FinishName(Stage::FinishType type) {
    switch (type) {
        case Stage::FinishType::Weight:
            return "Weight";
        case Stage::FinishType::Punch:
            return "Punch";
        case Stage::FinishType::Bowling:
            return "Bowling";
        case Stage::FinishType::Trampoline:
            return "Trampoline";
    }
    return "Weight";
}

float DistanceRun(Player& player) {
    // The progress acts as a fraction of the whole way: 0.25 of 200 metres gives 50.
    return player.PlayerProgress() * player.allWay;
}

void SampleCalories() {
    State& s = S();
    Player* player = Player::user;
    auto* user = HC::Core::User::instance;
    if (!player || !user || !user->gameIsRunning()) return;
    float metres = DistanceRun(*player);
    // The step counts from the last sample, not along a fixed grid: after one at 12.3 the next
    // comes at 17.3 or later. A run's first sample is taken wherever the runner is.
    if (!s.samples.empty() && metres < s.samples.back().first + kTraceStep) return;
    s.samples.emplace_back(metres, player->currentCalories);
}

std::string TraceJson() {
    std::string json = "[";
    char pair[64];
    for (const auto& [metres, calories] : S().samples) {
        // The opening bracket alone has size 1, so the first pair gets no comma. Samples (0, 50)
        // and (5.2, 61.26) become [[0.0,50.0],[5.2,61.3]].
        std::snprintf(pair, sizeof(pair), "%s[%.1f,%.1f]", json.size() > 1 ? "," : "", metres,
                      calories);
        json += pair;
    }
    return json + "]";
}
}  // namespace

void Start() {
    State& s = S();
    s.runStartedAt = engine::Time::time();
    s.samples.clear();
    if (s.observer) s.observer(true, {});
}

std::string Report(bool won, bool stuck) {
    State& s = S();
    s.runs++;
    (won ? s.wins : s.fails)++;
    double seconds = engine::Time::time() - s.runStartedAt;
    s.gameSeconds += seconds;
    Player* player = Player::user;
    auto* stages = HC::Core::StageManager::instance;
    UIKeys* keys = UIManager::GetModule<UIKeys>();
    engine::JsonLine line;
    // Each object may be missing when a run ends, so every field has a fallback and the line keeps
    // the same basic fields.
    line.Add("run", s.runs)
        .Add("level", stages ? stages->currentStageID : 0)
        .Add("stage",
             stages && stages->currentStageData ? stages->currentStageData->stageNumber : 0)
        .Add("finish", Stage::actualStage ? FinishName(Stage::actualStage->finishType) : "Weight")
        .Add("result", won ? "win" : "fail")
        .Add("calories", static_cast<double>(player ? player->currentCalories : 0.0f))
        .Add("body_type", player ? BodyTypeName(player->bodyType) : "VerySkinny")
        .Add("money", UserData::instance ? UserData::instance->currentStageMoneys : 0)
        .Add("keys", keys ? keys->temporalKeys : 0)
        .Add("progress", static_cast<double>(player ? player->PlayerProgress() : 0.0f))
        .Add("distance", static_cast<double>(player ? DistanceRun(*player) : 0.0f))
        .Add("game_seconds", seconds);
    // These two fields appear only when they apply; a reader of the lines must not expect them.
    if (stuck) line.Add("stuck", true);
    if (s.trace) line.AddRaw("calories_along", TraceJson());
    std::string text = line.str();
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    if (s.observer) s.observer(false, text);
    return text;
}

void PrintSummary() {
    State& s = S();
    if (s.printed) return;
    s.printed = true;
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
    engine::JsonLine inner;
    // `sim_speed` is game seconds per wall second: 600 played in 20 gives 30. A wall time of 0
    // gives 0 instead of a division by zero.
    inner.Add("runs", s.runs)
        .Add("wins", s.wins)
        .Add("fails", s.fails)
        .Add("game_seconds", s.gameSeconds)
        .Add("wall_seconds", wall)
        .Add("sim_speed", wall > 0.0 ? s.gameSeconds / wall : 0.0);
    // The extras go in before the object is nested, so they land inside "summary" beside the
    // totals.
    if (s.summaryExtras) s.summaryExtras(inner);
    engine::JsonLine line;
    line.Add("summary", inner);
    std::printf("%s\n", line.str().c_str());
    std::fflush(stdout);
}

int runs() {
    return S().runs;
}

void SetSummaryExtras(std::function<void(engine::JsonLine&)> extras) {
    S().summaryExtras = std::move(extras);
}

void SetObserver(std::function<void(bool, const std::string&)> observer) {
    S().observer = std::move(observer);
}

void TraceCalories(bool trace) {
    State& s = S();
    // The hook is added only on the change from off to on, so repeating the call with true does
    // not sample twice a frame.
    if (trace && !s.trace) engine::Runtime::AddHook(engine::FramePhase::EndOfFrame, SampleCalories);
    s.trace = trace;
}

}  // namespace RunLog
