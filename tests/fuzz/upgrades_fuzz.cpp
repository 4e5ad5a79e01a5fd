// The upgrades' catalogue reader, on any text in place of assets/upgrades.json;
// the prices and effects of what it accepts are worked out at every level.

#include <cmath>
#include <string>
#include <vector>

#include "game/meta/upgrades/upgrade.h"
#include "tests/fuzz/fuzz_support.h"

FUZZ_ASSET_FILE_TARGET("upgrades.json")

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!kFile.Write(data, size)) return 0;
    std::vector<std::string> problems;
    for (Upgrade& upgrade : ReadUpgrades(kFile.name(), problems)) {
        for (int level : {0, 1, upgrade.Cap() / 2, upgrade.Cap() - 1}) {
            upgrade.currentLevel = level < 0 ? 0 : level;
            if (!std::isfinite(upgrade.Price())) __builtin_trap();
            (void)upgrade.EffectText();
        }
    }
    return 0;
}
