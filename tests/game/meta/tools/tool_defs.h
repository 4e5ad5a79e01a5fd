#pragma once
// Tools made up for a test: a name, its skins by name, the level it opens at.

#include <string>
#include <vector>

#include "game/meta/tools/tool_catalog.h"

inline ToolDef MakeTool(const std::string& name, const std::vector<std::string>& skins,
                        int level = 1) {
    ToolDef tool;
    tool.name = name;
    tool.unlockLevel = level;
    for (const std::string& s : skins) {
        ToolSkinDef skin;
        skin.name = s;
        tool.skins.push_back(skin);
    }
    return tool;
}
