/*
 * Tells the slot showing this item about an unlock, builds the item's model for a preview and
 * answers lookups of extra data by index.
 */
#include "game/meta/shop/ui_shop_item.h"

#include "engine/core/resources.h"
#include "game/meta/shop/ui_shop.h"
#include "game/meta/shop/ui_shop_slot.h"
#include "game/ui/ui_manager.h"

void UIShopItem::UnlockSkin(bool _unlocked) {
    unlocked = _unlocked;
    if (usedSlot) usedSlot->VizualizeUnlock();
}

engine::GameObject* UIShopItem::InstantiatePreview(const std::string& type) {
    (void)type;
    if (skinTemplate.empty()) return nullptr;
    engine::GameObject* preview = engine::Resources::Instantiate(skinTemplate);
    if (!preview) return nullptr;
    preview->transform().SetPosition(kPreviewPlace);
    preview->transform().SetRotation(engine::Quaternion::identity());
    const auto& children = preview->transform().children();
    if (!children.empty()) {
        engine::Transform* model = children.front();
        model->SetLocalPosition(engine::Vector3::zero());
        // Multiplies the scale the template's model already has: 2 with a previewScale of 1.5 ends
        // at 3. It is applied to the child, so UIShop::Previews can reset the root's scale without
        // losing it.
        model->SetLocalScale(model->localScale() * previewScale);
    }
    lastPreview_ = engine::Ref<engine::GameObject>(preview);
    return preview;
}

std::any UIShopItem::GetAdditionalDataValue(int dataIndex) {
    // Must come before the range check, which would answer -1 with an empty value.
    if (dataIndex == -1) {
        UIShop* shop = UIManager::GetModule<UIShop>();
        return shop ? shop->GetItemCategoryIndex(*this) : -1;
    }
    if (dataIndex < 0 || dataIndex >= static_cast<int>(additionalData.size())) return {};
    return additionalData[dataIndex];
}
