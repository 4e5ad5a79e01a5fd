#pragma once
// One tool at play time: a copy of its authored record (so play never changes
// the catalogue), its skins, which one is chosen, whether it is open and
// whether it holds a skin the player has not looked at yet.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "game/gameplay/interfaces.h"
#include "game/meta/tools/tool_catalog.h"
#include "game/ui/ui_sprite.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// A tool's skin, as the reward screens hand it around.
class UISkinInfo : public HC::Core::ISkin {
  public:
    // The template that shows the tool as a 3-D model (dressed in this skin
    // by CreatePreview), or empty.
    std::string toolPreview;
    std::string skinName;
    UISprite icon;
    UISprite lockedIcon;
    bool unlocked = false;
    // The look the gear takes in this skin.
    ToolSkinDef look;
    // The tool the skin belongs to.
    std::string toolName;

    void UnlockSkin(bool unlock) override { unlocked = unlock; }
    std::string GetName() override { return skinName; }
    std::shared_ptr<engine::Sprite> GetIcon() override;
    // A tool skin has no previews of other kinds and no extra data: these
    // log the request and give nothing.
    engine::GameObject* InstantiatePreview(const std::string& type) override;
    engine::GameObject* GetPreview() override { return nullptr; }
    std::string GetTemplate() override { return {}; }

    bool HasPreview() const;
    // The tool's model in this skin, under `parent`; null without a preview.
    engine::GameObject* CreatePreview(engine::Transform* parent) const;

  protected:
    std::any GetAdditionalDataValue(int dataIndex) override;
};

class UIToolObject {
  public:
    std::string name;
    // Index of the chosen skin in toolUpgrades; 0 is the default skin.
    int currentTool = 0;
    int unlockDay = 1;
    bool newSkins = false;
    bool unlocked = false;
    std::vector<std::string> alsoUnlocks;
    engine::Event<> onSkinUnlock;
    std::vector<std::unique_ptr<UISkinInfo>> toolUpgrades;

    // A play-time copy of an authored tool, every skin locked but the first.
    static std::unique_ptr<UIToolObject> FromDef(const ToolDef& def);

    // The chosen skin, or null when currentTool is beyond the list.
    UISkinInfo* GetActualInfo() const;
    void UnlockSkin(int toolIndex);
    void UnlockSkin(const std::string& skinName);
    void SelectTool(int toolIndex) { currentTool = toolIndex; }
    // The index of the first skin of that name, or -1.
    int SkinIndex(const std::string& skinName) const;
};
