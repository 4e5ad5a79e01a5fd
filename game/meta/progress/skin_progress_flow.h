#pragma once
// The skin progress after each won level: the screen shows the skin being
// earned and fills by one step; when it is full the skin is granted through
// the shop (owned, stored, "skin_unlock" with "skin_progress"), the screen
// says so and offers to wear it, and the progress starts again towards
// another locked item. The item being earned is kept under
// "UISkinProgressItem" so it stays the same from win to win.

#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/meta/progress/ui_skin_progress.h"
#include "game/meta/shop/ui_shop.h"

class SkinProgressFlow : public engine::Component {
  public:
    static constexpr const char* kItemKey = "UISkinProgressItem";
    static constexpr const char* kUnlockType = "skin_progress";

    UISkinProgress* screen = nullptr;
    UIShop* shop = nullptr;
    engine::Text* title = nullptr;
    engine::Text* skinName = nullptr;
    // "continue" closes the screen; "wear it" shows once the skin is earned.
    engine::Button* continueButton = nullptr;
    engine::Button* equipButton = nullptr;
    float stepPerWin = 0.2f;

    void Awake() override;
    void Start() override;
    // Joins the sequence after a win.
    void JoinSequence();
    // Whether there is a skin left to earn.
    bool Wanted() const;
    void Show(std::function<void()> done);

    // The locked item being earned: the stored one while it is still locked,
    // else a new pick (the lowest weight of the locked items, at random among
    // equals), stored.
    UIShopSlot* Target();
    // The last skin granted, while its screen shows.
    UIShopSlot* granted = nullptr;

  private:
    void Grant(UIShopSlot* slot);
    void Close();
    std::function<void()> done_;
};
