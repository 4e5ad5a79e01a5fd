#pragma once
// The finish gear wears its tool's chosen skin. A gear root names its tool;
// the parts that take the skin's colours carry a ToolTint with their role,
// and the places where the skin's ornament (ears, eyes, a crown) sits carry
// a ToolOrnamentAnchor. The ornaments are templates named
// "Tool Ornament <ornament>", the 3-D previews "Tool Preview <tool>".

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "game/meta/tools/tool_catalog.h"

class ToolTint : public engine::Cloneable<ToolTint> {
  public:
    enum Role : int { Primary = 0, Secondary = 1, Accent = 2 };
    int role = Primary;
    // The part's own material, which the skin's colour replaces.
    std::shared_ptr<engine::Material> original;
};

class ToolOrnamentAnchor : public engine::Cloneable<ToolOrnamentAnchor> {
  public:
    // The ornament's scale at this place.
    float size = 1.0f;
};

class ToolGear : public engine::Cloneable<ToolGear> {
  public:
    static constexpr const char* kOrnamentName = "Skin Ornament";

    std::string toolName;
    // The skin the gear wears now; empty until dressed.
    std::string dressedIn;

    // Puts on the chosen skin unless the gear was dressed already.
    void Start() override;
    void Dress(const ToolSkinDef& look);
    // The chosen skin of the tool as stored now.
    void DressInChosenSkin();
    // Every gear of the active scene puts on its chosen skin again.
    static void RedressAll();

    static std::string PreviewTemplate(const std::string& tool) { return "Tool Preview " + tool; }
    static std::string OrnamentTemplate(const std::string& ornament) {
        return "Tool Ornament " + ornament;
    }
    // The part colours of a skin, by role.
    static engine::Color RoleColor(const ToolSkinDef& look, int role);

  private:
    bool dressed_ = false;
};
