/*
 * Runs the application from backend start-up to teardown. Graphics, sound and pointer input come
 * first, then the caller's start-up, then frames until a quit request or the frame limit. Window
 * events reach the handler while the loop polls, so pointer input, typed text and pause changes
 * are in place before that frame's tick. One function-local state holds the options, the
 * after-frame callback and the running and paused flags behind App's static interface. At the end
 * components hear of the quit while their scenes still exist, and audio and graphics shut down
 * last.
 */
#include "engine/app/app.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/backend.h"
#include "engine/input/pointer_backend.h"
#include "engine/input/scripted_pointer.h"
#include "engine/render/graphics.h"
#include "engine/render/window.h"
#include "engine/ui/input_field.h"

namespace engine {

namespace {
struct AppState {
    AppOptions options;
    std::function<void()> afterFrame;
    bool running = false;
    bool paused = false;
};

// Built on first use, so SetAfterFrame may be called before Run and its callback is kept.
AppState& S() {
    static AppState s;
    return s;
}

GraphicsBackend BackendFor(AppMode mode) {
    switch (mode) {
        case AppMode::Window:
            return GraphicsBackend::Window;
        case AppMode::Offscreen:
            return GraphicsBackend::Offscreen;
        case AppMode::Headless:
            return GraphicsBackend::Headless;
    }
    // Reached only by a value outside the enum; it draws nothing.
    return GraphicsBackend::Headless;
}

// Pausing follows the window: minimised or unfocused means paused.
void SetPaused(bool paused) {
    // Focus loss and minimising often come together. Only a real change passes, so losing focus
    // and then being minimised gives one pause, and the first of restore or focus gain gives the
    // one resume.
    if (S().paused == paused) return;
    S().paused = paused;
    if (S().options.onPause) S().options.onPause(paused);
    Runtime::SendApplicationPause(paused);
}

// Runs on the loop's thread for each polled event. The pointer is null when a script drives the
// input, so window mouse events are then ignored while focus, pause and text still work. The y
// flip turns 100 from the bottom of a 960-pixel screen into 860 from the top.
void HandleWindowEvent(const WindowEvent& e, PointerBackend* pointer) {
    // The window gives bottom-left pixels; the pointer backend takes the
    // window's own top-left ones.
    float topY = static_cast<float>(Screen::height()) - e.position.y;
    switch (e.type) {
        case WindowEventType::Quit:
            Runtime::RequestQuit();
            break;
        case WindowEventType::DisplayLost:
            // No frame will follow: the quit moment (which saves) happens now.
            Runtime::SendApplicationQuit();
            break;
        case WindowEventType::FocusLost:
            // The release may happen outside the window and not be reported, so a press in
            // progress is cancelled before the components hear of the focus loss.
            if (pointer) pointer->HandleCancel();
            Runtime::SendApplicationFocus(false);
            SetPaused(true);
            break;
        case WindowEventType::FocusGained:
            Runtime::SendApplicationFocus(true);
            SetPaused(false);
            break;
        case WindowEventType::Minimized:
            SetPaused(true);
            break;
        case WindowEventType::Restored:
            SetPaused(false);
            break;
        case WindowEventType::PointerDown:
        case WindowEventType::PointerUp:
            // A touch counts as the left button; mouse buttons other than 1 are ignored.
            if (pointer && (e.button == 1 || e.touch))
                pointer->HandleMouseButton(PointerBackend::MouseButton::Left,
                                           e.type == WindowEventType::PointerDown, e.position.x,
                                           topY);
            break;
        case WindowEventType::PointerMove:
            if (pointer) pointer->HandleMouseMotion(e.position.x, topY);
            break;
        case WindowEventType::TextInput:
            // Text typed while no field has focus is dropped.
            if (InputField* field = InputField::focused()) field->ReceiveText(e.text);
            break;
        case WindowEventType::KeyDown:
            if (InputField* field = InputField::focused()) {
                if (e.namedKey == NamedKey::Backspace)
                    field->ReceiveKey(InputField::Key::Backspace);
                if (e.namedKey == NamedKey::Enter) field->ReceiveKey(InputField::Key::Enter);
                if (e.namedKey == NamedKey::Escape) field->ReceiveKey(InputField::Key::Escape);
            }
            break;
        default:
            break;
    }
}

// Sleeps off the rest of the frame when a target frame rate is set.
void CapFrameRate(std::chrono::steady_clock::time_point frameStart) {
    // At 60 frames per second the budget is about 16.7 ms, so a frame that took 10 ms sleeps about
    // 6.7 ms. A frame over budget does not sleep, and its overrun is not taken from later frames.
    // Zero or less means no cap.
    int fps = Time::targetFrameRate();
    if (fps <= 0) return;
    auto budget = std::chrono::duration<double>(1.0 / fps);
    auto elapsed = std::chrono::steady_clock::now() - frameStart;
    if (elapsed < budget) std::this_thread::sleep_for(budget - elapsed);
}
}  // namespace

void App::SetAfterFrame(std::function<void()> afterFrame) {
    S().afterFrame = std::move(afterFrame);
}
const AppOptions& App::options() {
    return S().options;
}
bool App::running() {
    return S().running;
}

int App::Run(const AppOptions& options, const std::function<void()>& startUp) {
    AppState& s = S();
    s.options = options;
    bool windowed = options.mode == AppMode::Window;
    if (windowed && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        Log::Info("No display: running off-screen");
        windowed = false;
    }
    Graphics::Init(windowed ? GraphicsBackend::Window : BackendFor(options.mode), options.width,
                   options.height);
    // Follows the backend really in use, since sound, pointer, frame timing and the frame cap
    // below all depend on it.
    windowed = Graphics::backend() == GraphicsBackend::Window;
    Audio::Init(options.sound && windowed ? AudioBackend::Auto : AudioBackend::Silent);

    std::shared_ptr<PointerBackend> pointer;
    // A script takes the place of the live pointer even in a window, so real clicks cannot disturb
    // a scripted run.
    if (!options.inputScript.empty()) {
        std::vector<std::string> errors;
        auto script = ScriptedPointer::LoadFile(options.inputScript, &errors);
        if (!script) return 1;
        InputBackend::Install(script);
    } else if (windowed) {
        pointer = std::make_shared<PointerBackend>();
        InputBackend::Install(pointer);
    }
    // The handler keeps a raw pointer; the shared one is a local of Run and so outlives the frame
    // loop and the graphics shutdown.
    if (Window* window = Graphics::window())
        window->SetEventHandler(
            [p = pointer.get()](const WindowEvent& e) { HandleWindowEvent(e, p); });

    // Without a window the frames run at a fixed time as fast as they can,
    // so the wall clock the game stamps with follows them.
    Time::SetWallClockSimulated(!windowed);
    // Runs once the backends are up, so scenes loaded here can already use graphics, sound and
    // input.
    startUp();
    s.running = true;
    // Taken after start-up, so loading time does not count towards the first frame.
    auto last = std::chrono::steady_clock::now();
    // A limit of 0 runs no frame but still goes through the whole teardown.
    for (long frame = 0; options.maxFrames < 0 || frame < options.maxFrames; ++frame) {
        auto frameStart = std::chrono::steady_clock::now();
        if (Window* window = Graphics::window()) {
            window->SetTextInput(InputField::focused() != nullptr);
            window->PollEvents();
        }
        // A quit asked for by a window event ends the loop before another tick. One asked for
        // during the tick is caught further down, after the after-frame callback has seen that
        // frame.
        if (Runtime::quitRequested()) break;
        float dt = options.fixedFrameTime;
        if (windowed) {
            dt = std::chrono::duration<float>(frameStart - last).count();
            // After a stall of 2 seconds the game advances by 0.1, so movement and timers do not
            // jump.
            dt = std::min(dt, 0.1f);
        }
        last = frameStart;
        // Comes after the clamp, so a replayed time is used exactly as given.
        if (options.frameTime) dt = options.frameTime(dt);
        Runtime::Tick(dt);
        if (s.afterFrame) s.afterFrame();
        if (Runtime::quitRequested()) break;
        if (windowed) CapFrameRate(frameStart);
    }
    s.running = false;
    Runtime::SendApplicationQuit();
    InputBackend::Uninstall();
    // Scenes go before audio and graphics, so objects destroyed with them still find both running.
    SceneManager::UnloadAll();
    // Routines still waiting hold coroutine frames; free them with the scenes
    // they belonged to rather than leaving them to the end of the process.
    Routines::Clear();
    DelayedCalls::Clear();
    Audio::Shutdown();
    Graphics::Shutdown();
    return 0;
}

}  // namespace engine
