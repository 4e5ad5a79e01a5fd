#pragma once
// Turns the hub's run events into the level events: "level_start" when a
// run starts, "level_finish" with "win", "fail", or "leave" when the scene
// is restarted during a run.

#include <functional>

#include "engine/core/object.h"

class EventsHandler : public engine::Component {
  public:
    // Unscaled time at which the current run started; 0 until a run starts
    // in this scene, so a "leave" before any run measures from process start.
    float runGameTimeStamp = 0.0f;

    // Revives used in this scene, as the revive screen counts them; the
    // screen installs its count here (none installed: 0).
    static inline std::function<int()> revivesCount;

    void Start() override;

    void SendLevelStart();
    void SendLevelWin();
    void SendLevelFail();
    void SendLevelLeave();

  private:
    void SendLevelFinish(const char* result, int progress);
    static int PlayerProgressPercent();
};
