#pragma once
// A slot of a shop page: shows one item's runtime copy with its icon, the
// video badge with the count of videos watched, or the level badge; a touch
// selects an owned item or previews a locked video item.

#include <memory>

#include "engine/ui/canvas.h"
#include "game/meta/shop/ui_selectable_item.h"
#include "game/meta/shop/ui_shop_item.h"

class UIShop;
class UIShopPage;

class UIShopSlot : public UISelectableItem {
  public:
    std::shared_ptr<UIShopItem> item;
    UIShopPage* page = nullptr;
    UIShop* shop = nullptr;
    engine::CanvasGroup* videoFlagGroup = nullptr;
    engine::Text* videosText = nullptr;
    engine::CanvasGroup* levelRequiredGroup = nullptr;
    engine::Text* levelRequiredText = nullptr;

    void HighlightSlot() override;
    using UISelectableItem::HighlightSlot;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    // Selecting the slot that is already selected leaves the shop when asked.
    void Select(bool exitOnDoubleSelect);
    using UISelectableItem::Select;
    void InitalizeSlot(std::shared_ptr<UIShopItem> fill);
    void EnableVideoFlag();
    void EnableLevelFlag(bool show);
    void SetWatchedVideosCount(int count);
    void VizualizeUnlock();
    // An item sold for money (neither a video nor a level item) not owned yet.
    bool IsAvailableToBuy() const;
    bool isAvailableToSelect() const { return true; }

    // Slots that received no item stay inactive and count for nothing.
    bool present() const { return gameObject()->activeSelf() && item != nullptr; }
};

// Puts a sprite (a region of its texture) on an image; null leaves it alone.
void ApplyShopSprite(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite);
