#pragma once
// The run lines of the game program: one JSON line per finished run (the
// level, the finish, the result, the body type and money at the end, how far
// the runner got, how long it took) and a summary at the end. The built-in
// player, a recorded session and its replay all print them the same way.

#include <functional>
#include <string>

#include "engine/core/data.h"

namespace RunLog {

// A run starts now; its length is counted from here.
void Start();
// Prints the line of the run that just ended and counts it; returns the line.
// `stuck`: the end screen never offered its done control.
std::string Report(bool won, bool stuck = false);
// The summary line, printed once.
void PrintSummary();
int runs();

// Told of every start (an empty line) and every report, so a recording can
// note when they happened.
void SetObserver(std::function<void(bool start, const std::string& line)> observer);
// Adds fields of its own to the summary line (the built-in player's visits
// between runs add what it owns).
void SetSummaryExtras(std::function<void(engine::JsonLine& summary)> extras);
// Adds the calories along the track, sampled every few metres, to each line.
void TraceCalories(bool trace);

}  // namespace RunLog
