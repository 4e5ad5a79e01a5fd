// The reward games' prize tables reader, on any text in place of
// assets/prizes.json (written to a folder of its own that stands in for the
// assets), with skin names checked against the shipped tools.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "game/meta/rewards/prize_tables.h"
#include "game/meta/tools/tool_catalog.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    engine::Resources::SetAssetsRoot("assets");
    (void)ToolCatalog::Shared();  // read from the shipped assets, once
    Folder() =
        std::filesystem::temp_directory_path() / ("prize-tables-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(Folder());
    engine::Resources::SetAssetsRoot(Folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen((Folder() / PrizeTables::kAsset).c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::vector<std::string> problems;
    PrizeTables tables =
        PrizeTables::Read(PrizeTables::kAsset, ToolCatalog::Shared(), nullptr, problems);
    (void)tables;
    return 0;
}
