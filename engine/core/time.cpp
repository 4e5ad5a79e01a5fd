/*
 * Keeps the game clocks in one shared TimeState that the runtime moves through Time::Driver.
 * BeginFrame advances the scaled and unscaled clocks once a frame; each fixed step runs between
 * BeginFixedStep and EndFixedStep, and in between deltaTime() and time() answer with the fixed
 * clock. The wall clock is the system's or, when simulated, is derived from realtime.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
struct TimeState {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float fixedDelta = 0.02f;
    float scale = 1.0f;
    float maximumDelta = 1.0f / 3.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double levelLoadTime = 0.0;
    double realtime = 0.0;
    long frames = 0;
    bool inFixed = false;
    int targetFrameRate = -1;
    // The simulated wall clock: where it began, and what it skipped.
    bool wallSimulated = false;
    double wallStart = 0.0;
    double wallSkipped = 0.0;
};

double SystemUtc() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

TimeState& S() {
    static TimeState s;
    return s;
}
}  // namespace

float Time::deltaTime() {
    return S().inFixed ? S().fixedDelta : S().delta;
}
float Time::unscaledDeltaTime() {
    return S().unscaledDelta;
}
float Time::fixedDeltaTime() {
    return S().fixedDelta;
}
void Time::SetFixedDeltaTime(float seconds) {
    S().fixedDelta = std::max(0.0001f, seconds);
}
float Time::timeScale() {
    return S().scale;
}
void Time::SetTimeScale(float scale) {
    S().scale = std::max(0.0f, scale);
}
float Time::maximumDeltaTime() {
    return S().maximumDelta;
}
void Time::SetMaximumDeltaTime(float seconds) {
    S().maximumDelta = std::max(0.001f, seconds);
}
double Time::time() {
    return S().inFixed ? S().fixedTime : S().time;
}
double Time::unscaledTime() {
    return S().unscaledTime;
}
double Time::fixedTime() {
    return S().fixedTime;
}
// Uses the frame clock even inside a fixed step, as levelLoadTime is taken from it.
double Time::timeSinceLevelLoad() {
    return S().time - S().levelLoadTime;
}
double Time::realtimeSinceStartup() {
    return S().realtime;
}
long Time::frameCount() {
    return S().frames;
}
bool Time::inFixedTimeStep() {
    return S().inFixed;
}
int Time::targetFrameRate() {
    return S().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}

double Time::utcNow() {
    const TimeState& s = S();
    if (!s.wallSimulated) return SystemUtc();
    return s.wallStart + s.realtime + s.wallSkipped;
}
void Time::SetWallClockSimulated(bool simulated) {
    TimeState& s = S();
    if (simulated == s.wallSimulated) return;
    s.wallSimulated = simulated;
    // Chosen so that the clock does not jump: at system time 1000 with realtime 5 the start is
    // 995, and utcNow() still gives 1000.
    s.wallStart = SystemUtc() - s.realtime;
    s.wallSkipped = 0.0;
}
bool Time::wallClockSimulated() {
    return S().wallSimulated;
}
void Time::AdvanceWallClock(double seconds) {
    if (S().wallSimulated && seconds > 0.0) S().wallSkipped += seconds;
}

void Time::Driver::BeginFrame(float unscaledDelta) {
    TimeState& s = S();
    s.unscaledDelta = std::max(0.0f, unscaledDelta);
    // The cap comes before the scale: with the default cap, a 0.5 s frame at scale 2 is cut to 1/3
    // and gives 0.667, while the unscaled clocks gain the full 0.5.
    s.delta = std::min(s.unscaledDelta, s.maximumDelta) * s.scale;
    s.time += s.delta;
    s.unscaledTime += s.unscaledDelta;
    s.realtime += s.unscaledDelta;
    ++s.frames;
}

void Time::Driver::BeginFixedStep() {
    S().inFixed = true;
}

void Time::Driver::EndFixedStep() {
    // Added at the end, so time() during the step gives the moment the step began.
    S().fixedTime += S().fixedDelta;
    S().inFixed = false;
}

void Time::Driver::SceneLoaded() {
    S().levelLoadTime = S().time;
}

// Puts the settings back to their defaults too, and ends wall clock simulation.
void Time::Driver::Reset() {
    S() = TimeState{};
}

}  // namespace engine
