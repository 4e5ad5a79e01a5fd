#pragma once
// The numbers of the progression, from assets/progression.json (described in
// docs/progression.md): the XP a won level earns, the skin progress a win
// adds, the lengths of the leagues.

#include <string>
#include <vector>

struct ProgressionRules {
    // XP of a won level n (1-based): perWin + perLevel × min(n, levelCap).
    float xpPerWin = 100;
    float xpPerLevel = 10;
    int levelCap = 30;
    float skinProgressPerWin = 0.2f;
    std::vector<int> stagesInLeague{5, 10, 15};

    float XPForWin(int level) const;

    static ProgressionRules Read(const std::string& asset, std::vector<std::string>& problems);
    // Read once per process, problems logged.
    static const ProgressionRules& Shared();
};
