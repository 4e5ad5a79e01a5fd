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
    // Recording and replaying sessions, the built-in player's skill and the
    // balance runs' options (session_options.cpp reads them).
    std::string recordFile;
    std::string replayFile;
    float botSkill = 1.0f;
    int level = -1;  // every run plays this level
    bool traceCalories = false;
    bool botRevives = true;  // the built-in player takes the revive offer once a run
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

// The options of session_options.cpp: true when args[i] is one of them (i then
// points at its last word); `error` is set when its value is wrong.
bool ParseSessionOption(const std::vector<std::string>& args, size_t& i, GameOptions& options,
                        std::string& error);
std::string SessionUsageText();
std::optional<engine::LogLevel> ParseLogLevel(const std::string& word);
