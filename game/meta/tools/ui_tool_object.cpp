/*
 * Builds the play-time copy of an authored tool and looks up, unlocks and previews its skins.
 * FromDef keeps the authored order, so a skin's index here is also its index in the record; icon
 * painting and the stored state both lean on that. An unlock sets the flag before it raises
 * onSkinUnlock, so a listener already finds the skin open.
 */
#include "game/meta/tools/ui_tool_object.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/render/sprite.h"
#include "game/meta/tools/tool_gear.h"

std::shared_ptr<engine::Sprite> UISkinInfo::GetIcon() {
    return icon ? engine::Sprite::Create(icon) : nullptr;
}

engine::GameObject* UISkinInfo::InstantiatePreview(const std::string& type) {
    engine::Log::Warning("Tool skin " + skinName + ": no preview of kind '" + type + "'");
    return nullptr;
}

std::any UISkinInfo::GetAdditionalDataValue(int dataIndex) {
    engine::Log::Warning("Tool skin " + skinName + ": no additional data " +
                         std::to_string(dataIndex));
    return {};
}

bool UISkinInfo::HasPreview() const {
    return !toolPreview.empty() && engine::Resources::HasTemplate(toolPreview);
}

engine::GameObject* UISkinInfo::CreatePreview(engine::Transform* parent) const {
    if (!HasPreview()) return nullptr;
    engine::GameObject* preview = engine::Resources::Instantiate(toolPreview, parent);
    // The look goes to each ToolGear below the new object, so a model made of several gear parts
    // is dressed whole.
    if (!preview) return nullptr;
    for (ToolGear* gear : preview->GetComponentsInChildren<ToolGear>())
        gear->Dress(look);
    return preview;
}

std::unique_ptr<UIToolObject> UIToolObject::FromDef(const ToolDef& def) {
    auto tool = std::make_unique<UIToolObject>();
    tool->name = def.name;
    tool->unlockDay = def.unlockLevel;
    tool->alsoUnlocks = def.alsoUnlocks;
    for (size_t i = 0; i < def.skins.size(); ++i) {
        auto skin = std::make_unique<UISkinInfo>();
        skin->skinName = def.skins[i].name;
        skin->look = def.skins[i];
        skin->toolName = def.name;
        skin->toolPreview = ToolGear::PreviewTemplate(def.name);
        skin->unlocked = i == 0;
        tool->toolUpgrades.push_back(std::move(skin));
    }
    return tool;
}

// SelectTool stores its index unchecked, so the range is tested here: with three skins, -1 and 3
// both give null.
UISkinInfo* UIToolObject::GetActualInfo() const {
    if (currentTool < 0 || currentTool >= static_cast<int>(toolUpgrades.size())) return nullptr;
    return toolUpgrades[currentTool].get();
}

// An index out of range is ignored without an event, but a skin that is already open raises
// onSkinUnlock again.
void UIToolObject::UnlockSkin(int toolIndex) {
    if (toolIndex < 0 || toolIndex >= static_cast<int>(toolUpgrades.size())) return;
    toolUpgrades[toolIndex]->UnlockSkin(true);
    onSkinUnlock();
}

void UIToolObject::UnlockSkin(const std::string& skinName) {
    int index = SkinIndex(skinName);
    if (index < 0) return;
    toolUpgrades[index]->UnlockSkin(true);
    onSkinUnlock();
}

int UIToolObject::SkinIndex(const std::string& skinName) const {
    for (size_t i = 0; i < toolUpgrades.size(); ++i)
        if (toolUpgrades[i]->skinName == skinName) return static_cast<int>(i);
    return -1;
}
