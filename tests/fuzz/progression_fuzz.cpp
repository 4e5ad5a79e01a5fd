// The progression rules' reader (XP for a win, ranks, leagues), on any text in
// place of assets/progression.json.

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "game/meta/progress/progression_rules.h"
#include "tests/fuzz/fuzz_support.h"

FUZZ_ASSET_FILE_TARGET("progression.json")

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!kFile.Write(data, size)) return 0;
    std::vector<std::string> problems;
    ProgressionRules rules = ProgressionRules::Read(kFile.name(), problems);
    for (int level : {INT_MIN, -1, 0, 1, 1000, INT_MAX})
        if (!std::isfinite(rules.XPForWin(level))) __builtin_trap();
    return 0;
}
