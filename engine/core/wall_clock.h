#pragma once
// The calendar clock the game reads for time stamps (offline earnings, prompts
// that wait days). Recording a run notes every reading and replaying it gives
// the same readings back, so the clock can be replaced.

#include <functional>

namespace engine {

class WallClock {
  public:
    // Seconds since 1970-01-01 UTC.
    static double Now();
    // The system's clock, whatever replaces it.
    static double SystemNow();
    // Replaces the clock; an empty function puts the system's back.
    static void Override(std::function<double()> clock);
};

}  // namespace engine
