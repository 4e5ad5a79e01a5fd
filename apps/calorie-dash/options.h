#pragma once
// The command line of the game program.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"

struct GameOptions {
    bool help = false;
    bool headless = false;
    std::string dataDir;
    std::string assetsDir;
    unsigned seed = 1;
    bool seedGiven = false;
    long frames = -1;
    std::string inputScript;
    float fixedDt = 1.0f / 60.0f;
    bool autoplay = false;
    int runs = -1;
    std::string screenshot;
    float screenshotAt = 0.0f;
    int width = 540;
    int height = 960;
    long benchFrames = -1;
    // A screen to open at start (--screen NAME), empty for none.
    std::string screen;
    // --ads window|quick; empty: the kind of the mode (see ads_setup.h).
    std::string ads;
    // --log debug|info|warning|error: the least level written to the console.
    std::string logLevel = "info";
    bool soak = false;
    bool adFaults = false;
};

// Fills options from argv; on a bad command line returns the message to show.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, GameOptions& options);
std::string UsageText();
std::optional<engine::LogLevel> ParseLogLevel(const std::string& word);
