// The packs file reader, against the shipped assets folder (run from the
// project's root, as scripts/fuzz does), so paths are resolved for real.

#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "game/core/level_catalog.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    engine::Resources::SetAssetsRoot("assets");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> problems;
    HC::Core::LevelCatalogData packs =
        HC::Core::LevelCatalog::ParsePacks(fuzz::Text(data, size), "packs.json", problems);
    for (const auto& pack : packs.packs)
        for (const auto& stage : pack.stageData)
            if (HC::Core::LevelCatalog::LevelAssetFor(stage.path).empty()) __builtin_trap();
    return 0;
}
