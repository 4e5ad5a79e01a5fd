#pragma once
// The calendar clock the game reads for time stamps (offline earnings, prompts
// that wait days): the engine's (Time::utcNow), unless replaced. Recording a
// run notes every reading and replaying it gives the same readings back.

#include <functional>

namespace engine {

class WallClock {
  public:
    // Seconds since 1970-01-01 UTC.
    static double Now();
    // The engine's clock, whatever replaces it.
    static double EngineNow();
    // Replaces the clock; an empty function puts the engine's back.
    static void Override(std::function<double()> clock);
};

}  // namespace engine
