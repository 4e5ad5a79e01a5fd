#pragma once
// Game time. The runtime advances it once a frame by the frame's unscaled
// duration: from the wall clock in a window, from a fixed step headless, so a
// run with the same seed and input plays the same way.

namespace engine {

class Time {
  public:
    // Scaled seconds of this frame; inside a fixed step, the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);  // clamped to >= 0
    // The longest scaled step a frame may take, so a hitch cannot tunnel physics.
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static double time();                  // scaled seconds since start
    static double unscaledTime();          // unscaled seconds since start
    static double fixedTime();             // scaled seconds of fixed steps taken
    static double timeSinceLevelLoad();    // scaled seconds since the active scene loaded
    static double realtimeSinceStartup();  // the runtime's clock (manual when headless)
    static long frameCount();
    static bool inFixedTimeStep();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Seconds since 1970-01-01 UTC: the system clock, or, while the wall
    // clock is simulated (runs at a fixed frame time), the system time when
    // the simulation began plus the runtime's clock, so stamps taken in a
    // simulated run move with its frames and not with the machine's speed.
    static double utcNow();
    static void SetWallClockSimulated(bool simulated);
    static bool wallClockSimulated();
    // A simulated wall clock moves on by `seconds` with no frames, as a
    // device asleep or an application in the background does. Nothing when
    // the wall clock is the system's.
    static void AdvanceWallClock(double seconds);

    // Driven by the runtime only.
    struct Driver {
        static void BeginFrame(float unscaledDelta);
        static void BeginFixedStep();
        static void EndFixedStep();
        static void SceneLoaded();
        static void Reset();
    };
};

}  // namespace engine
