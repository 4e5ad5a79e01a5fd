#include "bot_skill.h"

#include <algorithm>
#include <cmath>

namespace BotSkill {

namespace {
// At skill 0: the reaction time in seconds, the spread of the aim in metres
// and of the felt lean in degrees, and the share of taps missed.
constexpr double kSlowestReaction = 0.6;
// Keeping one's balance is a reflex, quicker than choosing where to go.
constexpr double kSlowestBalance = 0.2;
constexpr float kWidestAim = 1.0f;
constexpr float kWidestLean = 2.5f;
constexpr float kMostTapsMissed = 0.6f;
// How long a misjudged aim lasts before the player judges again.
constexpr double kAimHold = 0.6;

struct Sample {
    double time;
    float value;
};

struct State {
    float skill = 1.0f;
    unsigned seed = 1;
    bool revives = true;
    std::mt19937 random{1};
    std::deque<Sample> aims, leans;
    float aimError = 0.0f;
    double aimErrorUntil = -1.0;
};

State& S() {
    static State s;
    return s;
}

float clumsiness() {
    return 1.0f - S().skill;
}

// The value of `history` a reaction time before `now`, once `value` is added.
float Late(std::deque<Sample>& history, float value, double now, double slowest) {
    history.push_back({now, value});
    double seen = now - slowest * clumsiness();
    while (history.size() > 1 && history[1].time <= seen)
        history.pop_front();
    return history.front().value;
}

float Spread(float width) {
    std::normal_distribution<float> normal(0.0f, width * clumsiness());
    return normal(S().random);
}
}  // namespace

void Configure(float skill, unsigned seed, bool revives) {
    State& s = S();
    s.revives = revives;
    s.skill = std::clamp(skill, 0.0f, 1.0f);
    s.seed = seed;
    StartRun(0);
}

float skill() {
    return S().skill;
}

bool revives() {
    return S().revives;
}

void StartRun(int run) {
    State& s = S();
    s.random.seed(s.seed * 7919u + static_cast<unsigned>(run));
    s.aims.clear();
    s.leans.clear();
    s.aimError = 0.0f;
    s.aimErrorUntil = -1.0;
}

float Aim(float wanted, double now) {
    State& s = S();
    if (s.skill >= 1.0f) return wanted;
    if (now >= s.aimErrorUntil) {
        s.aimError = Spread(kWidestAim);
        s.aimErrorUntil = now + kAimHold;
    }
    return Late(s.aims, wanted, now, kSlowestReaction) + s.aimError;
}

float Feel(float lean, double now) {
    State& s = S();
    if (s.skill >= 1.0f) return lean;
    return Late(s.leans, lean, now, kSlowestBalance) + Spread(kWidestLean);
}

bool Tap() {
    State& s = S();
    if (s.skill >= 1.0f) return true;
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    return chance(s.random) >= kMostTapsMissed * clumsiness();
}

}  // namespace BotSkill
