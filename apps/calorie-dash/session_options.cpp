// The command-line options of recorded sessions, replays, the built-in
// player's skill and the balance runs.

#include <cstdlib>

#include "options.h"

std::string SessionUsageText() {
    return "                    [--record FILE | --replay FILE] [--bot-skill 0..1]\n"
           "                    [--level N] [--trace-calories] [--no-revive]\n";
}

// The return value says whether args[i] is one of these options, not whether its value was good: a
// bad value still returns true and reports through error, so the caller has to check both. On
// return i stands on the last argument used.
bool ParseSessionOption(const std::vector<std::string>& args, size_t& i, GameOptions& o,
                        std::string& error) {
    const std::string& a = args[i];
    // Steps i onto the following argument, whatever it looks like: "--record --level" takes
    // "--level" as the file name.
    auto value = [&]() -> const std::string* {
        if (i + 1 >= args.size()) return nullptr;
        return &args[++i];
    };
    if (a == "--record" || a == "--replay") {
        const std::string* file = value();
        if (!file || file->empty()) {
            error = a + " needs a file";
        } else {
            (a == "--record" ? o.recordFile : o.replayFile) = *file;
            // Tested after either option is stored, so the clash is found in both orders.
            if (!o.recordFile.empty() && !o.replayFile.empty())
                error = "--record and --replay cannot go together";
        }
        return true;
    }
    if (a == "--bot-skill") {
        const std::string* text = value();
        char* end = nullptr;
        float skill = text ? std::strtof(text->c_str(), &end) : -1.0f;
        // A missing text is tested first because end is then still null. The negated range also
        // turns away "nan", which strtof accepts but which fails both comparisons.
        if (!text || text->empty() || *end != '\0' || !(skill >= 0.0f && skill <= 1.0f))
            error = "--bot-skill needs a number from 0 to 1";
        else
            o.botSkill = skill;
        return true;
    }
    if (a == "--level") {
        const std::string* text = value();
        char* end = nullptr;
        long level = text ? std::strtol(text->c_str(), &end, 10) : 0;
        // Empty text needs its own test, since strtol then leaves end on the terminating zero as
        // if all was read. The upper bound keeps the cast to int in range.
        if (!text || text->empty() || *end != '\0' || level < 1 || level > 100000)
            error = "--level needs a level number >= 1";
        else
            o.level = static_cast<int>(level);
        return true;
    }
    if (a == "--trace-calories") {
        o.traceCalories = true;
        return true;
    }
    if (a == "--no-revive") {
        o.botRevives = false;
        return true;
    }
    return false;
}
