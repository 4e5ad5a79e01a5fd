// The tool skins' catalogue reader, on any text in place of assets/tools.json.

#include <string>
#include <vector>

#include "game/meta/tools/tool_catalog.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
const fuzz::AssetFile kFile(ToolCatalog::kAsset);
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    kFile.Use();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!kFile.Write(data, size)) return 0;
    std::vector<std::string> problems;
    ToolCatalog catalog = ToolCatalog::Read(kFile.name(), problems);
    for (const std::string& name : catalog.SkinNames())
        if (!catalog.HasSkin(name)) __builtin_trap();
    return 0;
}
