/*
 * Works out upgrade prices and effect texts, and reads the upgrade list from its data file.
 * ReadUpgrades reports each problem and goes on, so one bad entry does not cost the others.
 * SharedUpgrades keeps the list that was read; a caller that needs a level set takes its own copy.
 */
#include "game/meta/upgrades/upgrade.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

#include "engine/core/data.h"
#include "engine/core/log.h"
#include "game/meta/data_file.h"

// With automatic prices, a gradePrice of 50 at level 2 gives 150, and the cap is not tested. With
// a table, a level past the last grade gives 0, so ask Maxed before reading 0 as free.
float Upgrade::Price() const {
    if (autoPrice) return gradePrice * static_cast<float>(currentLevel + 1);
    if (currentLevel < 0 || currentLevel >= static_cast<int>(grades.size())) return 0.0f;
    return grades[currentLevel].price;
}

std::string Upgrade::EffectText() const {
    char value[32];
    // %g drops trailing zeros: a baseValue of 15 at level 3 turns "+{} kcal" into "+45 kcal". Only
    // the first "{}" is replaced.
    std::snprintf(value, sizeof value, "%g", static_cast<double>(GetAutoUpgradeValue()));
    std::string text = effect;
    if (size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

namespace {
bool Positive(const engine::DataNode& n, bool allowZero) {
    return n.isNumber() && std::isfinite(n.AsNumber()) &&
           (allowZero ? n.AsNumber() >= 0 : n.AsNumber() > 0);
}
}  // namespace

std::vector<Upgrade> ReadUpgrades(const std::string& asset, std::vector<std::string>& problems) {
    std::vector<Upgrade> out;
    auto doc = ReadDataFile(asset, problems);
    if (!doc) return out;
    const engine::DataNode list = (*doc)["upgrades"];
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        const engine::DataNode n = list[i];
        auto problem = [&](const engine::DataNode& at, const std::string& what) {
            problems.push_back(asset + at.path() + ": " + what);
        };
        Upgrade u;
        u.name = n["name"].AsString();
        u.title = n["title"].AsString(u.name);
        u.description = n["description"].AsString();
        u.effect = n["effect"].AsString("+{}");
        // The name is claimed by this very test, so a later entry of the same name is refused even
        // if this one is dropped further down.
        if (u.name.empty() || !names.insert(u.name).second) {
            problem(n["name"], "an upgrade needs a name of its own");
            continue;
        }
        if (!Positive(n["baseValue"], true))
            problem(n["baseValue"], "expected a number of at least 0");
        u.baseValue = n["baseValue"].AsFloat();
        u.autoPrice = n["autoPrice"].AsBool(true);
        if (u.autoPrice) {
            if (!Positive(n["gradePrice"], false) || !n["maxLevel"].isInteger() ||
                n["maxLevel"].AsInt() < 1) {
                problem(n, "'" + u.name +
                               "': automatic prices need a gradePrice above 0 and a maxLevel of at "
                               "least 1");
                continue;
            }
            u.gradePrice = n["gradePrice"].AsFloat();
            u.maxLevel = n["maxLevel"].AsInt();
        } else {
            const engine::DataNode grades = n["grades"];
            for (size_t g = 0; g < grades.size(); ++g) {
                if (!Positive(grades[g]["price"], true)) {
                    problem(grades[g]["price"], "expected a price of at least 0");
                    // A bad grade is left out and the later ones move down: prices 100, invalid,
                    // 300 become two grades, with 300 at level 1 and a cap of 2.
                    continue;
                }
                u.grades.push_back({grades[g]["value"].AsFloat(), grades[g]["price"].AsFloat()});
            }
            if (u.grades.empty()) {
                problem(n, "'" + u.name + "': a table of grades needs at least one grade");
                continue;
            }
        }
        out.push_back(std::move(u));
    }
    // Counts the upgrades that were kept, so a dropped entry is reported here as well. Other code
    // picks upgrades by index, and a gap would shift the later ones.
    if (out.size() != 3) problems.push_back(asset + "/upgrades: expected three upgrades");
    return out;
}

const std::vector<Upgrade>& SharedUpgrades() {
    static const std::vector<Upgrade> upgrades = [] {
        std::vector<std::string> problems;
        auto read = ReadUpgrades("upgrades.json", problems);
        for (const auto& p : problems)
            engine::Log::Warning(p);
        return read;
    }();
    return upgrades;
}
