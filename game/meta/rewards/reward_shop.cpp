/*
 * Gives the reward games access to the shop's locked skins. The calls go through Loaded first, so
 * before the shop is ready they return an empty or false result and change nothing. Unlocking goes
 * through the shop's own BuyInstant, not by setting the item's flag here.
 */
#include "game/meta/rewards/reward_shop.h"

#include "game/meta/shop/ui_shop.h"
#include "game/track/extensions.h"
#include "game/ui/ui_manager.h"

namespace RewardShop {

namespace {
std::vector<UIShopSlot*> LockedSlots(UIShop& shop) {
    std::vector<UIShopSlot*> locked;
    for (UIShopSlot* slot : shop.GetAllSlots(false))
        if (slot->item && !slot->item->unlocked) locked.push_back(slot);
    return locked;
}
}  // namespace

UIShop* Loaded() {
    UIShop* shop = UIManager::GetModule<UIShop>();
    return shop && shop->shopFullyLoaded ? shop : nullptr;
}

std::vector<Skin> LockedSkins() {
    std::vector<Skin> skins;
    if (UIShop* shop = Loaded())
        for (UIShopSlot* slot : LockedSlots(*shop))
            skins.push_back({slot->item->name, slot->item->skinTemplate, slot->item->colors});
    return skins;
}

// Searches the locked slots alone, so a skin already owned gives false and is not bought twice.
bool Unlock(const std::string& name, const std::string& eventType) {
    UIShop* shop = Loaded();
    if (!shop) return false;
    for (UIShopSlot* slot : LockedSlots(*shop))
        if (slot->item->name == name) {
            shop->BuyInstant(slot, true, eventType);
            return true;
        }
    return false;
}

std::string UnlockRandom(const std::string& eventType) {
    UIShop* shop = Loaded();
    if (!shop) return {};
    std::vector<UIShopSlot*> locked = LockedSlots(*shop);
    if (locked.empty()) return {};
    HC::Core::Extensions::Shuffle(locked);
    UIShopSlot* slot = UIShop::GetSlotByWeightPriority(locked);
    // Copied before the purchase, so the returned name does not depend on what BuyInstant does to
    // the slot.
    const std::string name = slot->item->name;
    shop->BuyInstant(slot, true, eventType);
    return name;
}

}  // namespace RewardShop
