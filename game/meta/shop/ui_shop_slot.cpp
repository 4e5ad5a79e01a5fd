/*
 * Shows one runtime item in a page slot and turns touches on it into shop actions. InitalizeSlot
 * ties item and slot to each other, so UIShopItem::UnlockSkin can call back into VizualizeUnlock
 * when ownership changes. A touch on an owned item goes to UIShop::SelectItem, one on a locked
 * video item to UIShop::VideoPreviewSelect, and one on another locked item does nothing.
 * InitalizeSlot must run before the flag methods, since they read the item.
 */
#include "game/meta/shop/ui_shop_slot.h"

#include <string>

#include "engine/core/runtime.h"
#include "engine/ui/ui_tweens.h"
#include "game/meta/shop/ui_shop.h"

// Nothing here runs every frame, so the frame need not visit it.
[[maybe_unused]] static const bool kQuietUIShopSlot =
    engine::Runtime::DeclareQuiet(typeid(UIShopSlot));

using engine::UITweens;

void ApplyShopSprite(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (image && sprite && sprite->texture) image->SetSprite(sprite->texture, sprite->uvRect());
}

namespace {
void ShowGroup(engine::CanvasGroup* group, bool show) {
    if (!group) return;
    group->gameObject()->SetActive(show);
    if (show) group->SetAlpha(1.0f);
}
}  // namespace

void UIShopSlot::HighlightSlot() {
    UISelectableItem::HighlightSlot(true);
}

void UIShopSlot::OnPointerDown(engine::PointerEventData& eventData) {
    (void)eventData;
    if (!item || !shop) return;
    if (item->unlocked)
        shop->SelectItem(item->name);
    else if (item->IsVideoItem())
        shop->VideoPreviewSelect(this);
}

void UIShopSlot::Select(bool exitOnDoubleSelect) {
    // Selecting a slot that is already selected closes the shop, unless the caller passes false as
    // UIShop::VideoPreviewSelect does.
    if (selected && exitOnDoubleSelect && shop) shop->ExitShop();
    UISelectableItem::Select();
}

void UIShopSlot::InitalizeSlot(std::shared_ptr<UIShopItem> fill) {
    gameObject()->SetActive(true);
    item = std::move(fill);
    item->usedSlot = this;
    if (icon) {
        icon->transform()->SetLocalScale(engine::Vector3::one() * item->iconScale);
        icon->transform()->SetLocalEulerAngles(item->iconRotation);
        icon->SetColor(engine::Color::white());
        // The locked icon goes on first because EnableVideoFlag below replaces it with the
        // unlocked one for video items.
        ApplyShopSprite(icon, item->lockedIcon);
    }
    if (item->onlyForVideo) EnableVideoFlag();
    if (item->onlyForPassedLevel) EnableLevelFlag(true);
}

void UIShopSlot::EnableVideoFlag() {
    if (!item || !item->onlyForVideo) return;
    ApplyShopSprite(icon, item->unlockedIcon);
    if (lockedImage) lockedImage->gameObject()->SetActive(true);
    ShowGroup(videoFlagGroup, true);
    if (videosText) videosText->SetText("0/" + std::to_string(item->requiredWatchedVideos));
}

void UIShopSlot::EnableLevelFlag(bool show) {
    if (!show) {
        ShowGroup(levelRequiredGroup, false);
        return;
    }
    if (!item || !item->onlyForPassedLevel) return;
    ShowGroup(levelRequiredGroup, true);
    if (levelRequiredText)
        levelRequiredText->SetText("LVL" + std::to_string(item->requiredLevelToPass));
}

void UIShopSlot::SetWatchedVideosCount(int count) {
    if (!item) return;
    item->videosWatched = count;
    if (videosText)
        videosText->SetText(std::to_string(count) + "/" +
                            std::to_string(item->requiredWatchedVideos));
}

void UIShopSlot::VizualizeUnlock() {
    if (!item) return;
    ApplyShopSprite(icon, item->unlockedIcon);
    if (icon) UITweens::Fade(icon, 1.0f, 0.25f);
    if (lockedImage) UITweens::Fade(lockedImage, 0.0f, 0.25f);
    if (item->onlyForPassedLevel) ShowGroup(levelRequiredGroup, false);
    if (item->onlyForVideo) ShowGroup(videoFlagGroup, false);
}

bool UIShopSlot::IsAvailableToBuy() const {
    // Video and level items are kept out of the random pick in UIShop::Buy, and a level item that
    // has become a video item stays out.
    return item && !item->onlyForVideo && !item->onlyForPassedLevel && !item->unlocked;
}
