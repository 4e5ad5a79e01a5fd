#pragma once
// The authored tools (assets/tools.json): the finish gear of the levels, each
// with its skins in display order. A skin is a look: three colours for the
// gear's parts and an optional ornament (ears, eyes, a crown) on top. The
// first skin of every tool is its default one.

#include <string>
#include <vector>

#include "engine/core/math.h"

struct ToolSkinDef {
    std::string name;
    // The gear's main, second and accent colours.
    engine::Color primary = engine::Color::white();
    engine::Color secondary = engine::Color::white();
    engine::Color accent = engine::Color::white();
    // An ornament template suffix ("pig", "panda", "frog", "crown"), or empty.
    std::string ornament;
};

struct ToolDef {
    std::string name;
    // The level from which the tool is open; shown on its locked tile.
    int unlockLevel = 1;
    // Tools opened together with this one.
    std::vector<std::string> alsoUnlocks;
    std::vector<ToolSkinDef> skins;
};

class ToolCatalog {
  public:
    static constexpr const char* kAsset = "tools.json";
    // The skin every tool starts with; never stored as unlocked.
    static constexpr const char* kDefaultSkin = "Classic";

    std::vector<ToolDef> tools;

    const ToolDef* Find(const std::string& toolName) const;
    // Every skin name of every tool, in tool then skin order (the default
    // skin's name once).
    std::vector<std::string> SkinNames() const;
    bool HasSkin(const std::string& skinName) const;

    // Reads a catalogue; problems are appended as "<file><place>: <what>".
    // A tool without skins or a name, a skin without a name, a colour that
    // is no "#RRGGBB" and a skin name given twice within a tool are refused.
    static ToolCatalog Read(const std::string& asset, std::vector<std::string>& problems);
    // The shipped catalogue, read once per process (problems logged as warnings).
    static const ToolCatalog& Shared();
    static void ResetShared();
};

// "#RRGGBB" (or "#RRGGBBAA") as a colour; false for anything else.
bool ParseHexColor(const std::string& text, engine::Color& out);
