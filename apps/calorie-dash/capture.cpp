/*
 * Hooks work onto the end of each frame: either one screenshot at a set time, or the timing of a
 * set number of frames of a run, printed as a line of JSON. Both hand a callback to the engine's
 * App, stay idle until their condition is met, and then request the quit themselves. The
 * screenshot's outcome stays in a file-wide flag that the program reads once the app has finished
 * running.
 */
#include "capture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/graphics.h"
#include "engine/render/png.h"
#include "engine/render/texture.h"
#include "game/core/user.h"

namespace {
bool screenshotFailed = false;

// Nearest rank on a sorted copy, so the caller's order is kept. With 100 values and p = 0.95 the
// index is 0.95 * 99 + 0.5 = 94.55, cut to 94.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(p * (values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}
}  // namespace

bool ScreenshotFailed() {
    return screenshotFailed;
}

void ScheduleScreenshot(const std::string& file, float atSeconds) {
    // Counts as failed until the file is written, so a session that ends before `atSeconds` also
    // reports failure.
    screenshotFailed = true;
    engine::App::SetAfterFrame([file, atSeconds] {
        // Seconds since the start, which run on while the game is paused (an
        // advertisement, the pause screen).
        if (engine::Time::unscaledTime() + 1e-6 < atSeconds) return;
        engine::Texture shot;
        if (engine::Graphics::CaptureScreen(shot) && engine::SavePng(shot, file)) {
            screenshotFailed = false;
            engine::Log::Info("screenshot written to " + file);
        } else {
            engine::Log::Error("could not write the screenshot " + file);
        }
        engine::Runtime::RequestQuit();
    });
}

void ScheduleFrameBenchmark(long frames) {
    struct State {
        long warmUp = 30;
        std::vector<double> times;
        std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    };
    // Shared, because the callback outlives this call.
    auto state = std::make_shared<State>();
    state->times.reserve(frames);
    engine::App::SetAfterFrame([state, frames] {
        engine::Graphics::Finish();  // the frame counts once the GPU has drawn it
        auto now = std::chrono::steady_clock::now();
        double ms = std::chrono::duration<double, std::milli>(now - state->last).count();
        // Moved on before the early returns below, so the first timed frame does not include time
        // spent in menus.
        state->last = now;
        // Only frames of a run count: the loading and start screens are not the game.
        auto* user = HC::Core::User::instance;
        if (!user || !user->gameIsRunning()) return;
        if (state->warmUp > 0) {
            --state->warmUp;
            return;
        }
        state->times.push_back(ms);
        if (static_cast<long>(state->times.size()) < frames) return;
        std::printf("{\"frames\": %ld, \"median_ms\": %.3f, \"p95_ms\": %.3f}\n", frames,
                    Percentile(state->times, 0.5), Percentile(state->times, 0.95));
        std::fflush(stdout);
        engine::Runtime::RequestQuit();
    });
}
