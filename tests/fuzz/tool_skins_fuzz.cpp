// The three stored texts of the tool skins ("UnlockedSkins", "SelectedSkins",
// "NewSkinAvailable"), read against the shipped catalogue. The input holds
// the three texts separated by newlines.

#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "game/meta/tools/tool_catalog.h"
#include "game/meta/tools/tool_skin_store.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    engine::Resources::SetAssetsRoot("assets");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ToolCatalog& catalog = ToolCatalog::Shared();
    std::string text(fuzz::Text(data, size));
    std::string parts[3];
    for (size_t i = 0, at = 0; i < 3 && at <= text.size(); ++i) {
        size_t end = i < 2 ? text.find('\n', at) : std::string::npos;
        parts[i] = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() + 1 : end + 1;
    }
    ToolSkinState state = ToolSkinState::Fresh(catalog);
    std::vector<std::string> skipped;
    ToolSkinStore::Decode(catalog, parts[0], parts[1], parts[2], state, skipped);
    // A damaged store never chooses a skin that is not unlocked.
    for (size_t t = 0; t < state.chosen.size(); ++t) {
        int chosen = state.chosen[t];
        if (chosen < 0 || chosen >= static_cast<int>(state.unlocked[t].size()) ||
            !state.unlocked[t][chosen])
            __builtin_trap();
    }
    // What is read back writes out as it was read.
    ToolSkinState again = ToolSkinState::Fresh(catalog);
    ToolSkinStore::Decode(catalog, ToolSkinStore::EncodeUnlocked(catalog, state),
                          ToolSkinStore::EncodeSelected(catalog, state),
                          ToolSkinStore::EncodeNew(catalog, state), again, skipped);
    if (again.unlocked != state.unlocked || again.chosen != state.chosen) __builtin_trap();
    return 0;
}
