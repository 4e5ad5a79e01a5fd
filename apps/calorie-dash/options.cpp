/*
 * Turns the words of the command line into a GameOptions and builds the usage text. ParseOptions
 * walks the words once, left to right: flags set a field, other options take the next word as
 * their value and check it, and words it does not know go to the session options' parser. The
 * first bad word ends the walk with a message, leaving the fields set so far.
 */
#include "options.h"

#include <cstdlib>

#include "ads_setup.h"
#include "start_screens.h"

namespace {
// Accepts a word only when strtol reads it to its last character: "12" passes, "12x" stops at the
// x and is refused. The empty word needs its own test, because there the end pointer also rests on
// the terminator.
bool ToLong(const std::string& s, long& out) {
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0';
}
// Same whole-word rule as ToLong, for decimals such as "0.02".
bool ToFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}
}  // namespace

// An unknown word gives an empty result, which ParseOptions uses as its validity test. That is why
// main can dereference the result; the default "info" is in the list too.
std::optional<engine::LogLevel> ParseLogLevel(const std::string& word) {
    if (word == "debug") return engine::LogLevel::Debug;
    if (word == "info") return engine::LogLevel::Info;
    if (word == "warning") return engine::LogLevel::Warning;
    if (word == "error") return engine::LogLevel::Error;
    return std::nullopt;
}

std::string UsageText() {
    return "usage: calorie-dash [--help] [--headless] [--data-dir DIR] [--assets DIR] [--seed N]\n"
           "                    [--frames N] [--input FILE] [--fixed-dt SECONDS]\n"
           "                    [--autoplay] [--runs N] [--screenshot FILE --at SECONDS]\n"
           "                    [--width W] [--height H] [--bench-frames N] [--soak]\n"
           "                    [--ads window|quick] [--ad-faults] [--log "
           "debug|info|warning|error]\n"
           "                    [--screen NAME]\n" +
           SessionUsageText() +
           "\n"
           "--screen NAME opens a screen at start; NAME is one of:\n" +
           StartScreens::Listing();
}

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, GameOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word and moves `i` onto it, so the loop's own increment then lands on the
        // following option. In "--seed 7 --soak", `i` goes from 0 to 1 here and to 2 in the loop.
        // False, with `i` unmoved, when the option is the last word.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        long n = 0;
        float f = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--ad-faults") {
            o.adFaults = true;
        } else if (a == "--soak") {
            // main installs the built-in player from `autoplay`, so a soak sets both.
            o.soak = o.autoplay = true;
        } else if (a == "--data-dir") {
            // An empty folder would fall back to the player's own saves.
            if (!value(o.dataDir) || o.dataDir.empty()) return "--data-dir needs a folder";
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return "--assets needs a folder";
        } else if (a == "--input") {
            if (!value(o.inputScript)) return "--input needs a file";
        } else if (a == "--screen") {
            if (!value(o.screen) || !StartScreens::Find(o.screen))
                return "--screen needs one of the screens listed below";
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return "--screenshot needs a file";
        } else if (a == "--seed") {
            if (!value(v) || !ToLong(v, n) || n < 0) return "--seed needs a whole number >= 0";
            o.seed = static_cast<unsigned>(n);
            // Tells an explicit "--seed 1" from the default, which is also 1.
            o.seedGiven = true;
        } else if (a == "--frames") {
            if (!value(v) || !ToLong(v, n) || n < 0) return "--frames needs a whole number >= 0";
            o.frames = n;
        } else if (a == "--runs") {
            if (!value(v) || !ToLong(v, n) || n < 1) return "--runs needs a whole number >= 1";
            o.runs = static_cast<int>(n);
        } else if (a == "--bench-frames") {
            if (!value(v) || !ToLong(v, n) || n < 1)
                return "--bench-frames needs a whole number >= 1";
            o.benchFrames = n;
        } else if (a == "--width" || a == "--height") {
            if (!value(v) || !ToLong(v, n) || n < 16 || n > 8192)
                return a + " needs a size in pixels";
            (a == "--width" ? o.width : o.height) = static_cast<int>(n);
        } else if (a == "--fixed-dt") {
            if (!value(v) || !ToFloat(v, f) || f <= 0 || f > 1)
                return "--fixed-dt needs seconds in (0, 1]";
            o.fixedDt = f;
        } else if (a == "--at") {
            if (!value(v) || !ToFloat(v, f) || f < 0) return "--at needs seconds >= 0";
            o.screenshotAt = f;
        } else if (a == "--ads") {
            // The kind is checked here because main dereferences ParseAdsKind's result for a
            // non-empty word.
            if (!value(o.ads) || !ParseAdsKind(o.ads)) return "--ads needs window or quick";
        } else if (a == "--log") {
            if (!value(o.logLevel) || !ParseLogLevel(o.logLevel))
                return "--log needs debug, info, warning or error";
        } else if (std::string error; ParseSessionOption(args, i, o, error)) {
            // The word was a session option; an empty error means its value was accepted and `i`
            // already points at its last word.
            if (!error.empty()) return error;
        } else {
            return "unknown option " + a;
        }
    }
    return std::nullopt;
}
