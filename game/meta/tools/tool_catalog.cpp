/*
 * Reads the tool list from its JSON asset and answers lookups by tool or skin name. Read parses
 * the document and ReadTool and ReadSkin build the entries; all of them append to one problems
 * list and carry on, so a reported entry still lands in the catalogue. Shared does this on first
 * use and keeps the result until ResetShared empties it, after which references and pointers taken
 * from it are no longer valid.
 */
#include "game/meta/tools/tool_catalog.h"

#include <cctype>
#include <optional>
#include <set>

#include "engine/core/data.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace {
// The static lives inside a function so that it is built on the first call, whatever order the
// program's other statics start in.
std::optional<ToolCatalog>& SharedSlot() {
    static std::optional<ToolCatalog> shared;
    return shared;
}

void ReadColor(const engine::DataNode& node, engine::Color& out, const std::string& source,
               std::vector<std::string>& problems) {
    // A null node leaves the colour as the caller set it. So does a malformed one, since
    // ParseHexColor writes only on success, but that is reported.
    if (node.isNull()) return;
    if (!ParseHexColor(node.AsString(), out))
        problems.push_back(source + node.path() + ": expected a colour like \"#FFAA00\"");
}

ToolSkinDef ReadSkin(const engine::DataNode& node, const std::string& source,
                     std::vector<std::string>& problems) {
    ToolSkinDef skin;
    skin.name = node["name"].AsString();
    if (skin.name.empty()) problems.push_back(source + node.path() + "/name: a skin needs a name");
    // Skin names are stored joined by commas, so a name holding one would come back as two names.
    if (skin.name.find(',') != std::string::npos)
        problems.push_back(source + node.path() + "/name: a skin name may not hold a comma");
    ReadColor(node["primary"], skin.primary, source, problems);
    // This has to stand between reading primary and reading the other two: a skin that gives only
    // "#FF0000" is then red in all three roles, while a given secondary or accent still replaces
    // the copy.
    skin.secondary = skin.accent = skin.primary;
    ReadColor(node["secondary"], skin.secondary, source, problems);
    ReadColor(node["accent"], skin.accent, source, problems);
    skin.ornament = node["ornament"].AsString();
    return skin;
}

ToolDef ReadTool(const engine::DataNode& node, const std::string& source,
                 std::vector<std::string>& problems) {
    ToolDef tool;
    tool.name = node["name"].AsString();
    if (tool.name.empty()) problems.push_back(source + node.path() + "/name: a tool needs a name");
    if (tool.name.find(',') != std::string::npos)
        problems.push_back(source + node.path() + "/name: a tool name may not hold a comma");
    tool.unlockLevel = node["unlockLevel"].AsInt(1);
    if (tool.unlockLevel < 1)
        problems.push_back(source + node["unlockLevel"].path() + ": levels start at 1");
    engine::DataNode also = node["alsoUnlocks"];
    for (size_t i = 0; i < also.size(); ++i)
        tool.alsoUnlocks.push_back(also[i].AsString());
    engine::DataNode skins = node["skins"];
    if (!skins.isArray() || skins.size() == 0)
        problems.push_back(source + skins.path() + ": a tool needs at least one skin");
    // The set belongs to one tool, so two tools may each have a skin of the same name.
    std::set<std::string> seen;
    for (size_t i = 0; i < skins.size(); ++i) {
        ToolSkinDef skin = ReadSkin(skins[i], source, problems);
        if (!skin.name.empty() && !seen.insert(skin.name).second)
            problems.push_back(source + skins[i].path() + "/name: '" + skin.name +
                               "' is given twice");
        tool.skins.push_back(std::move(skin));
    }
    return tool;
}
}  // namespace

bool ParseHexColor(const std::string& text, engine::Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // stoi alone would take a sign or a leading space, as in "+1", and would throw on a pair
    // without digits, so every character is tested first.
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    // Two hex digits become 0 to 1: "#FFAA00" gives 255/255 = 1, 170/255 = about 0.667 and 0, with
    // alpha 1 because the text has 7 characters.
    auto channel = [&](size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0f; };
    out = engine::Color(channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f);
    return true;
}

// Gives the first tool of that name, or null. The pointer leads into the tools vector, so it holds
// only while that vector is unchanged.
const ToolDef* ToolCatalog::Find(const std::string& toolName) const {
    for (const ToolDef& tool : tools)
        if (tool.name == toolName) return &tool;
    return nullptr;
}

// The set only tells whether a name was met before; the vector keeps the catalogue's order, which
// the set would sort away.
std::vector<std::string> ToolCatalog::SkinNames() const {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const ToolDef& tool : tools)
        for (const ToolSkinDef& skin : tool.skins)
            if (seen.insert(skin.name).second) names.push_back(skin.name);
    return names;
}

bool ToolCatalog::HasSkin(const std::string& skinName) const {
    for (const ToolDef& tool : tools)
        for (const ToolSkinDef& skin : tool.skins)
            if (skin.name == skinName) return true;
    return false;
}

// An unreadable asset or one that is not a JSON object gives an empty catalogue. In other cases
// the caller must look at problems to know whether the entries are sound.
ToolCatalog ToolCatalog::Read(const std::string& asset, std::vector<std::string>& problems) {
    ToolCatalog catalog;
    auto text = engine::Resources::LoadText(asset);
    if (!text) {
        problems.push_back(asset + ": cannot be read");
        return catalog;
    }
    std::string error;
    auto doc = engine::DataNode::Parse(*text, &error);
    if (!doc || !doc->isObject()) {
        problems.push_back(asset + ": not valid JSON (" + error + ")");
        return catalog;
    }
    engine::DataNode tools = (*doc)["tools"];
    if (!tools.isArray() || tools.size() == 0)
        problems.push_back(asset + "/tools: expected a list of tools");
    std::set<std::string> names;
    for (size_t i = 0; i < tools.size(); ++i) {
        ToolDef tool = ReadTool(tools[i], asset, problems);
        if (!tool.name.empty() && !names.insert(tool.name).second)
            problems.push_back(asset + tools[i].path() + "/name: the tool '" + tool.name +
                               "' is given twice");
        // Pushed even when problems were found, which keeps catalogue indices equal to the JSON
        // list's indices; the check below relies on that to name the right place.
        catalog.tools.push_back(std::move(tool));
    }
    // Runs after all tools are in, so a tool may unlock one that stands further down the list.
    for (size_t i = 0; i < catalog.tools.size(); ++i)
        for (size_t j = 0; j < catalog.tools[i].alsoUnlocks.size(); ++j)
            if (!catalog.Find(catalog.tools[i].alsoUnlocks[j]))
                problems.push_back(asset + tools[i]["alsoUnlocks"][j].path() + ": no tool named '" +
                                   catalog.tools[i].alsoUnlocks[j] + "'");
    return catalog;
}

const ToolCatalog& ToolCatalog::Shared() {
    auto& shared = SharedSlot();
    // The problems are logged only by the call that does the reading; later calls return the kept
    // catalogue.
    if (!shared) {
        std::vector<std::string> problems;
        shared = Read(kAsset, problems);
        for (const std::string& p : problems)
            engine::Log::Warning(p);
    }
    return *shared;
}

void ToolCatalog::ResetShared() {
    SharedSlot().reset();
}
