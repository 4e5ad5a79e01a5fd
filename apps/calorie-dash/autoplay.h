#pragma once
// The built-in player of --autoplay: it starts runs, steers the runner with
// the pointer (towards food while too light for what is ahead, around walls
// it cannot break, onto rails it can ride), taps when the finish asks, and
// restarts after each run. It prints one JSON line per finished run and a
// summary at the end, then asks the program to quit.

#include <functional>

namespace Autoplay {

// Plays `runs` runs (forever when negative).
void Install(int runs);
// The summary line, printed once when the runs are over or the program quits.
void PrintSummary();
// Called after each run's line, with the number of runs finished so far.
void SetRunObserver(std::function<void(int runs)> observer);

}  // namespace Autoplay
