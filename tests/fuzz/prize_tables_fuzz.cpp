// The reward games' prize tables reader, on any text in place of
// assets/prizes.json, with skin names checked against the shipped tools.

#include <string>
#include <vector>

#include "game/meta/rewards/prize_tables.h"
#include "game/meta/tools/tool_catalog.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
const fuzz::AssetFile kFile(PrizeTables::kAsset);
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    engine::Resources::SetAssetsRoot("assets");
    (void)ToolCatalog::Shared();  // read from the shipped assets, once
    kFile.Use();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!kFile.Write(data, size)) return 0;
    std::vector<std::string> problems;
    PrizeTables tables = PrizeTables::Read(kFile.name(), ToolCatalog::Shared(), nullptr, problems);
    (void)tables;
    return 0;
}
