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
