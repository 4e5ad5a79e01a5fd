// The tool skins' catalogue reader, on any text in place of assets/tools.json
// (written to a folder of its own that stands in for the assets).

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/resources.h"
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
    Folder() =
        std::filesystem::temp_directory_path() / ("tool-catalog-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(Folder());
    engine::Resources::SetAssetsRoot(Folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen((Folder() / ToolCatalog::kAsset).c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::vector<std::string> problems;
    ToolCatalog catalog = ToolCatalog::Read(ToolCatalog::kAsset, problems);
    for (const std::string& name : catalog.SkinNames())
        if (!catalog.HasSkin(name)) __builtin_trap();
    return 0;
}
