/*
 * Sends coins from this component's image to the first currency row's icon, then has the currency
 * display count up to the balance it reads 0.85 seconds later.
 */
#include "game/ui/ui_fly_coin.h"

#include "engine/tween/tweens.h"
#include "game/ui/ui_effects.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_moneys.h"

void UIFlyCoin::FlyCoins(int coins) {
    UIMoneys* moneys = UIManager::GetModule<UIMoneys>();
    if (moneys && !moneys->moneyTypes.empty() && image && UIEffects::instance) {
        engine::Image* icon = moneys->moneyTypes.front().icon;
        if (icon)
            UIEffects::instance->FlyCoins(image->rectTransform(), icon->rectTransform(), coins,
                                          1.0f, image->sprite(), 0.1f);
    }
    // Scheduled even when no coins could fly, so the shown amount still catches up.
    engine::Tweens::DelayedCall(
        0.85f,
        [] {
            if (auto* m = UIManager::GetModule<UIMoneys>())
                m->UpdateMoneyText(true, MoneyType::MainCurrency, 1.0f, -1);
        },
        true);
}
