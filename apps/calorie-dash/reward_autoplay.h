#pragma once
// The built-in player's visits of the reward games: it takes the daily spin,
// claims the offline earnings with their video, taps chests and buys more
// keys with videos, spins the wheel and pays the second spin with a video,
// opens the lucky box and claims its prize, watches the lottery's video and
// opens the gifts. Once in a session it takes a break in the background of
// two hours (headless, where the wall clock is simulated), so the offline
// earnings are met too.

#include <functional>

#include "engine/core/math.h"

namespace engine {
class JsonLine;
}

namespace RewardAutoplay {

using Tap = std::function<void(engine::Vector2 pixels)>;

// Presses what a reward screen on show asks for; true while one holds the
// game, so the player waits for it.
bool Step(const Tap& tap);
// The start screen's daily spin, when it is offered.
bool DailySpin(const Tap& tap);
// A break of two hours in the background, taken once after `afterRuns` runs.
void MaybeTakeBreak(int runsDone);
// The reward games' counts and the money earned and spent, for the summary.
void AddSummary(engine::JsonLine& line);

}  // namespace RewardAutoplay
