#pragma once
// The main loop. With a window it polls the window's events (pointer, focus,
// minimise, quit), advances the engine by the wall-clock frame time and caps
// the frame rate at the target; headless it advances by a fixed frame time as
// fast as it can, so a run with the same seed and input plays the same way.
// Pausing (window minimised or focus lost) and quitting reach every active
// component through the runtime.

#include <functional>
#include <string>

namespace engine {

enum class AppMode {
    Window,     // a window when a display is there, else off-screen
    Offscreen,  // draws into an off-screen target (screenshots, frame benchmarks)
    Headless,   // draws nothing
};

struct AppOptions {
    AppMode mode = AppMode::Window;
    std::string title = "Calorie Dash";
    int width = 540;
    int height = 960;
    // Headless and off-screen frame time in seconds.
    float fixedFrameTime = 1.0f / 60.0f;
    // Stop after this many frames (negative: no limit).
    long maxFrames = -1;
    // Run with sound (a window) or silently.
    bool sound = true;
    // A scripted pointer file ("SECONDS down|move|up X Y" lines), or empty.
    std::string inputScript;
    // Called before each frame with the frame's time (measured in a window,
    // fixed otherwise); what it returns is the frame's time. Recording a
    // run notes it, replaying one gives the recorded times back.
    std::function<float(float)> frameTime;
    // Told when the window pauses or resumes the application, before the
    // components hear of it.
    std::function<void(bool paused)> onPause;
};

class App {
  public:
    // Starts the backends, calls `startUp` (register scenes, load the first
    // one), then runs frames until a quit is requested or maxFrames is
    // reached. Returns the process exit code (0 normally, 1 when the input
    // script could not be read).
    static int Run(const AppOptions& options, const std::function<void()>& startUp);
    // Called after every frame, e.g. to take a screenshot or record figures.
    static void SetAfterFrame(std::function<void()> afterFrame);
    static const AppOptions& options();
    static bool running();
};

}  // namespace engine
