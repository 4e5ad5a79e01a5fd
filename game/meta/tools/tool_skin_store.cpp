/*
 * Keeps the unlocked, chosen and new marks of the tool skins as three texts in PlayerPrefs. The
 * lists in a ToolSkinState run parallel to the catalogue's tools, so a state must be used with the
 * catalogue it was made from. Load begins with Fresh and lets Decode apply the stored names on
 * top; Store encodes the whole state and replaces all three texts. Entries are kept by name rather
 * than index, so reordering the catalogue does not shift them, but a name that was skipped on
 * loading is gone after the next Store.
 */
#include "game/meta/tools/tool_skin_store.h"

#include <set>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/meta/stored_list.h"

ToolSkinState ToolSkinState::Fresh(const ToolCatalog& catalog) {
    ToolSkinState state;
    for (const ToolDef& tool : catalog.tools) {
        std::vector<bool> skins(tool.skins.size(), false);
        // A tool without skins gets an empty row here but still an entry in each list, which keeps
        // the indices in step.
        if (!skins.empty()) skins[0] = true;
        state.unlocked.push_back(std::move(skins));
        state.chosen.push_back(0);
        state.newSkins.push_back(false);
    }
    return state;
}

namespace ToolSkinStore {

namespace {
std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        if (!out.empty()) out += ",";
        out += name;
    }
    return out;
}

// One stored name unlocks that skin in every tool that has it, since the text does not say which
// tool was meant. False means no tool knows the name.
bool UnlockByName(const ToolCatalog& catalog, const std::string& name, ToolSkinState& state) {
    bool found = false;
    for (size_t t = 0; t < catalog.tools.size(); ++t)
        for (size_t s = 0; s < catalog.tools[t].skins.size(); ++s)
            if (catalog.tools[t].skins[s].name == name) {
                state.unlocked[t][s] = true;
                found = true;
                break;  // a tool's first skin of that name
            }
    return found;
}

// The first tool with an unlocked skin of that name chooses it.
bool SelectByName(const ToolCatalog& catalog, const std::string& name, ToolSkinState& state) {
    for (size_t t = 0; t < catalog.tools.size(); ++t)
        for (size_t s = 0; s < catalog.tools[t].skins.size(); ++s)
            if (catalog.tools[t].skins[s].name == name) {
                if (!state.unlocked[t][s]) return false;
                // The choice is written only past the unlocked test, so the index set here is in
                // range and belongs to an open skin.
                state.chosen[t] = static_cast<int>(s);
                return true;
            }
    return false;
}
}  // namespace

std::vector<std::string> Split(const std::string& text) {
    return StoredList::Pieces(text, ',');
}

std::string EncodeUnlocked(const ToolCatalog& catalog, const ToolSkinState& state) {
    std::vector<std::string> names;
    // The default skin is left out by its name, not by its position: a first skin called something
    // other than kDefaultSkin is written too.
    for (size_t t = 0; t < catalog.tools.size(); ++t)
        for (size_t s = 0; s < catalog.tools[t].skins.size(); ++s)
            if (state.unlocked[t][s] && catalog.tools[t].skins[s].name != ToolCatalog::kDefaultSkin)
                names.push_back(catalog.tools[t].skins[s].name);
    return Join(names);
}

std::string EncodeSelected(const ToolCatalog& catalog, const ToolSkinState& state) {
    std::vector<std::string> names;
    for (size_t t = 0; t < catalog.tools.size(); ++t) {
        int chosen = state.chosen[t];
        // Index 0 is not written because Fresh already starts there. With chosen {0, 2} only the
        // second tool's skin name is stored. The upper bound also passes over an index beyond the
        // tool's skins.
        if (chosen != 0 && chosen < static_cast<int>(catalog.tools[t].skins.size()))
            names.push_back(catalog.tools[t].skins[chosen].name);
    }
    return Join(names);
}

std::string EncodeNew(const ToolCatalog& catalog, const ToolSkinState& state) {
    std::string out;
    for (size_t t = 0; t < catalog.tools.size(); ++t)
        if (state.newSkins[t]) out += catalog.tools[t].name + ",";
    return out;
}

void Decode(const ToolCatalog& catalog, const std::string& unlockedText,
            const std::string& selectedText, const std::string& newText, ToolSkinState& state,
            std::vector<std::string>& skipped) {
    // Unlocks have to come before choices, because SelectByName consults the unlocked marks. In
    // the other order, a stored choice of any skin not already open in the state would be refused.
    for (const std::string& name : Split(unlockedText))
        if (!UnlockByName(catalog, name, state))
            skipped.push_back(std::string(kUnlockedKey) + ": " + name);
    for (const std::string& name : Split(selectedText))
        if (!SelectByName(catalog, name, state))
            skipped.push_back(std::string(kSelectedKey) + ": " + name);
    for (const std::string& name : Split(newText)) {
        bool found = false;
        // Sets the tool's mark and found together. Marks are only ever switched on here, so the
        // state passed in should be a fresh one if it is to mirror the texts.
        for (size_t t = 0; t < catalog.tools.size(); ++t)
            if (catalog.tools[t].name == name) state.newSkins[t] = found = true;
        if (!found) skipped.push_back(std::string(kNewKey) + ": " + name);
    }
}

ToolSkinState Load(const ToolCatalog& catalog) {
    using engine::PlayerPrefs;
    ToolSkinState state = ToolSkinState::Fresh(catalog);
    std::vector<std::string> skipped;
    // A key that was never stored reads as an empty text, which yields no entries and leaves the
    // fresh state as it is.
    Decode(catalog, PlayerPrefs::GetString(kUnlockedKey, ""),
           PlayerPrefs::GetString(kSelectedKey, ""), PlayerPrefs::GetString(kNewKey, ""), state,
           skipped);
    if (skipped.empty()) return state;
    std::string line = "Tool skins: skipped stored entries that no tool has unlocked";
    for (const std::string& s : skipped)
        line += " [" + s + "]";
    // Every scene load reads the texts again; the same damage is told once.
    static std::set<std::string> told;
    // insert reports true only for a line not seen before in this process, so different damage
    // still gets its own warning.
    if (told.insert(line).second) engine::Log::Warning(line);
    return state;
}

// Only the three texts are set; what Encode leaves out is what Fresh supplies again on loading.
void Store(const ToolCatalog& catalog, const ToolSkinState& state) {
    using engine::PlayerPrefs;
    PlayerPrefs::SetString(kUnlockedKey, EncodeUnlocked(catalog, state));
    PlayerPrefs::SetString(kSelectedKey, EncodeSelected(catalog, state));
    PlayerPrefs::SetString(kNewKey, EncodeNew(catalog, state));
}

}  // namespace ToolSkinStore
