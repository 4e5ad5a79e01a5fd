// The tool skins' catalogue reader, on any text in place of assets/tools.json.

#include <string>
#include <vector>

#include "game/meta/tools/tool_catalog.h"
#include "tests/fuzz/fuzz_support.h"

FUZZ_ASSET_FILE_TARGET(ToolCatalog::kAsset)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!kFile.Write(data, size)) return 0;
    std::vector<std::string> problems;
    ToolCatalog catalog = ToolCatalog::Read(kFile.name(), problems);
    for (const std::string& name : catalog.SkinNames())
        if (!catalog.HasSkin(name)) __builtin_trap();
    return 0;
}
