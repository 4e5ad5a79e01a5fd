#pragma once
// The three stored texts of the tool skins and how they are read back:
//   "UnlockedSkins"     unlocked skin names but the default one, joined by ","
//   "SelectedSkins"     the chosen skin of each tool not on its first skin, joined by ","
//   "NewSkinAvailable"  each tool with an unseen new skin, followed by ","
// Reading goes entry by entry: empty pieces are passed over, and names that
// no tool knows, or a chosen skin that is not unlocked, are skipped and
// reported together, so a damaged store never grants a skin.

#include <string>
#include <vector>

#include "game/meta/tools/tool_catalog.h"

struct ToolSkinState {
    // Per tool: which of its skins are unlocked (the first one always is).
    std::vector<std::vector<bool>> unlocked;
    // Per tool: the index of its chosen skin.
    std::vector<int> chosen;
    // Per tool: it has a skin the player has not looked at.
    std::vector<bool> newSkins;

    // Everything locked but the first skins, each tool on its first skin.
    static ToolSkinState Fresh(const ToolCatalog& catalog);
};

namespace ToolSkinStore {
inline constexpr const char* kUnlockedKey = "UnlockedSkins";
inline constexpr const char* kSelectedKey = "SelectedSkins";
inline constexpr const char* kNewKey = "NewSkinAvailable";

std::string EncodeUnlocked(const ToolCatalog& catalog, const ToolSkinState& state);
std::string EncodeSelected(const ToolCatalog& catalog, const ToolSkinState& state);
std::string EncodeNew(const ToolCatalog& catalog, const ToolSkinState& state);

// The pieces of a stored text split at ",", empty ones dropped.
std::vector<std::string> Split(const std::string& text);

// Applies the three texts to `state`; what had to be skipped is appended to
// `skipped` as "<key>: <entry>".
void Decode(const ToolCatalog& catalog, const std::string& unlockedText,
            const std::string& selectedText, const std::string& newText, ToolSkinState& state,
            std::vector<std::string>& skipped);

// The state kept in the preference store now; what was skipped is logged
// in one line.
ToolSkinState Load(const ToolCatalog& catalog);
void Store(const ToolCatalog& catalog, const ToolSkinState& state);
}  // namespace ToolSkinStore
