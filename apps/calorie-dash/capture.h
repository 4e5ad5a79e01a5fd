#pragma once
// What the program does after frames besides playing: a screenshot at a game
// time, or frame-time figures of a run.

#include <string>

// Writes a PNG of what the window would show once the seconds since the
// start (paused or not) reach `atSeconds`, then asks the program to quit.
void ScheduleScreenshot(const std::string& file, float atSeconds);
// Times `frames` frames of a run (update and render) after a short warm-up, prints
// {"frames", "median_ms", "p95_ms"} and asks the program to quit.
void ScheduleFrameBenchmark(long frames);
// Whether a screenshot was asked for and written.
bool ScreenshotFailed();
