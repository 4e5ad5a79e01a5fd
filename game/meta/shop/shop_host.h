#pragma once
// The shop's place in the game scene: it loads the shop once the hub starts
// the scene (before anything reads the shop's slots), and dresses the runner
// in the selected skin of every category, again whenever a selection changes.

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "game/meta/shop/shop_catalog.h"
#include "game/meta/shop/ui_shop.h"

class ShopHost : public engine::Component {
  public:
    using Dresser =
        std::function<void(engine::GameObject& model, const std::vector<const UIShopItem*>& worn)>;

    static inline ShopHost* instance = nullptr;

    UIShop* shop = nullptr;
    // Once per process, before the first load: the catalogue's icons.
    std::function<void()> prepare;
    // Puts the worn items on a figure's model root.
    Dresser dress;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // The selected item of every category (the one shared item in shared mode).
    std::vector<const UIShopItem*> Worn() const;
    // Loads the shop for the 1-based level about to be played.
    void Load(int stage);

  private:
    const void* dressed_ = nullptr;
    bool dirty_ = true;
};
