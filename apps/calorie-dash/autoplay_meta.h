#pragma once
// The built-in player's visits between runs: on the start screen it opens the
// shop through its button, buys what it can afford page by page, watches the
// placeholder videos the shop offers (a free skin, free money, a video item's
// video) now and then, then opens the upgrades and raises what it can; after
// a win it closes the skin progress and the leagues. It presses the screens'
// controls like a finger, through `tap`.

#include <functional>

#include "engine/core/data.h"
#include "engine/core/math.h"

namespace AutoplayMeta {

using Tap = std::function<void(engine::Vector2 pixels)>;

// On the start screen before a run: true while a visit goes on (the player
// waits for it before pressing start).
bool BetweenRuns(const Tap& tap);
// After the finish screen's "done": true while a screen of the sequence after
// a win is up and this player handles it.
bool AfterWin(const Tap& tap);
// "owned_skins", "upgrades" (levels), "rank" and "money" (the balance).
void AddSummary(engine::JsonLine& summary);

}  // namespace AutoplayMeta
