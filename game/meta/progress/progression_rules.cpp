/*
 * Supplies the numbers of the progression. Read starts from the built-in values and replaces those
 * for which the JSON file has an acceptable entry, adding a message to `problems` for each
 * rejected one. Shared does this once, logs the messages and hands out the same object from then
 * on.
 */
#include "game/meta/progress/progression_rules.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/data.h"
#include "engine/core/log.h"
#include "game/meta/data_file.h"

float ProgressionRules::XPForWin(int level) const {
    // With the built-in values level 7 earns 100 + 70 = 170, and level 50 is held at 30 and earns
    // 400. A negative level counts as 0.
    return xpPerWin + xpPerLevel * static_cast<float>(std::clamp(level, 0, levelCap));
}

ProgressionRules ProgressionRules::Read(const std::string& asset,
                                        std::vector<std::string>& problems) {
    ProgressionRules r;
    auto doc = ReadDataFile(asset, problems);
    if (!doc) return r;
    // A value out of range keeps the built-in one.
    auto number = [&](const engine::DataNode& n, float& out, float min, float max) {
        // A null entry keeps the built-in value without a message.
        if (n.isNull()) return;
        if (!n.isNumber() || !std::isfinite(n.AsNumber()) || n.AsNumber() < min ||
            n.AsNumber() > max)
            problems.push_back(asset + n.path() + ": expected a number from " +
                               std::to_string(min) + " to " + std::to_string(max));
        else
            out = n.AsFloat();
    };
    const engine::DataNode& d = *doc;
    number(d["xp"]["perWin"], r.xpPerWin, 0, 100000);
    number(d["xp"]["perLevel"], r.xpPerLevel, 0, 100000);
    // The cap passes through a float because the helper writes floats; the cast back drops a
    // fraction, so 12.7 becomes 12.
    float cap = static_cast<float>(r.levelCap);
    number(d["xp"]["levelCap"], cap, 0, 100000);
    r.levelCap = static_cast<int>(cap);
    number(d["skinProgress"]["perWin"], r.skinProgressPerWin, 0.01f, 1.0f);
    const engine::DataNode leagues = d["leagues"]["stagesInLeague"];
    if (!leagues.isNull()) {
        std::vector<int> lengths;
        for (size_t i = 0; i < leagues.size(); ++i)
            if (leagues[i].isInteger() && leagues[i].AsInt() >= 1 && leagues[i].AsInt() <= 30)
                lengths.push_back(leagues[i].AsInt());
        // One bad entry rejects the whole list: 5, 0, 10 yields two lengths for three entries, so
        // the built-in leagues stay.
        if (lengths.empty() || lengths.size() != leagues.size())
            problems.push_back(asset + leagues.path() +
                               ": expected a list of league lengths from 1 to 30");
        else
            r.stagesInLeague = lengths;
    }
    return r;
}

const ProgressionRules& ProgressionRules::Shared() {
    static const ProgressionRules rules = [] {
        std::vector<std::string> problems;
        ProgressionRules r = Read("progression.json", problems);
        for (const auto& p : problems)
            engine::Log::Warning(p);
        return r;
    }();
    return rules;
}
