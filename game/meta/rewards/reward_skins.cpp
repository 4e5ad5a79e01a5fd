/*
 * Draws and grants tool skins through the tools screen, treating a screen that is not initialized
 * as having none to give.
 */
#include "game/meta/rewards/reward_skins.h"

#include "game/meta/tools/ui_tools.h"
#include "game/services/events_manager.h"
#include "game/ui/ui_manager.h"

namespace RewardSkins {

UITools* Tools() {
    UITools* tools = UIManager::GetModule<UITools>();
    return tools && tools->initialized() ? tools : nullptr;
}

UISkinInfo* DrawToolSkin(const std::vector<std::string>* banned) {
    UITools* tools = Tools();
    return tools ? tools->GetRandomSkin(banned) : nullptr;
}

bool ToolSkinLeft(const std::vector<std::string>* banned) {
    return DrawToolSkin(banned) != nullptr;
}

// A skin unlocked since it was drawn gives null, with no selection and no event, so callers must
// check the result before showing a prize.
UISkinInfo* GiveToolSkin(UISkinInfo* skin, const std::string& unlockType) {
    UITools* tools = Tools();
    if (!tools) return nullptr;
    if (!skin) skin = tools->GetRandomSkin();
    if (!skin || skin->unlocked) return nullptr;
    tools->UnlockSkin(skin, true);
    tools->SelectSkin(skin);
    EventsManager::SendEvent_unlockSkin(kSkinType, skin->skinName, skin->toolName, unlockType);
    return skin;
}

}  // namespace RewardSkins
