/*
 * Dresses the runner in the shop's selected skins. The user's pre-init event leads to Load, while
 * a selection only sets dirty_. LateUpdate then does the dressing, once both a runner and a fully
 * loaded shop exist.
 */
#include "game/meta/shop/shop_host.h"

#include "game/core/stage_manager.h"
#include "game/core/user.h"
#include "game/gameplay/player.h"

void ShopHost::Awake() {
    instance = this;
    engine::Ref<ShopHost> self(this);
    if (auto* user = HC::Core::User::instance)
        user->onGamePreInit += [self] {
            auto* stages = HC::Core::StageManager::instance;
            if (ShopHost* host = self.get()) host->Load(stages ? stages->currentStageID : 1);
        };
    // The shop raises this event before it stores the new selection, so Worn() would still return
    // the old one here. The flag puts the read off until LateUpdate.
    if (shop)
        shop->onItemSelected += [self](HC::Core::ISkin*, int) {
            if (ShopHost* host = self.get()) host->dirty_ = true;
        };
}

void ShopHost::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ShopHost::Load(int stage) {
    if (!shop || shop->shopFullyLoaded) return;
    static bool prepared = false;
    if (!prepared && prepare) {
        prepared = true;
        prepare();
    }
    shop->PreloadAllCategories(stage);
    dirty_ = true;
}

std::vector<const UIShopItem*> ShopHost::Worn() const {
    std::vector<const UIShopItem*> worn;
    if (!shop) return worn;
    if (shop->shareCategoriesSelectedItem) {
        if (shop->sharedSelectedItem) worn.push_back(shop->sharedSelectedItem.get());
        return worn;
    }
    for (int c = 0; c < static_cast<int>(shop->categories.size()); ++c)
        if (UIShopSlot* slot = shop->GetSelectedSlot(c)) worn.push_back(slot->item.get());
    return worn;
}

void ShopHost::LateUpdate() {
    Player* runner = Player::user;
    if (!runner || !runner->graphic || !dress || !shop || !shop->shopFullyLoaded) return;
    if (!dirty_ && dressed_ == runner) return;
    // Cleared before dress runs, so a selection made while dressing leads to another pass.
    dirty_ = false;
    dressed_ = runner;
    dress(*runner->graphic->gameObject(), Worn());
}
