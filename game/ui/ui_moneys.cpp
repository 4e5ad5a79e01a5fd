/*
 * Shows one amount per currency and moves it to a new value when money arrives. FlyMoneys sends
 * coins to the row's icon and, once their flight time is over, calls UpdateMoneyText, which counts
 * from the row's tempMoneys to the balance. A currency without a row is ignored.
 */
#include "game/ui/ui_moneys.h"

#include "engine/tween/tweens.h"
#include "game/ui/ui_effects.h"

UIMoneyType* UIMoneys::Row(MoneyType moneyType) {
    for (UIMoneyType& row : moneyTypes)
        if (row.type == moneyType) return &row;
    return nullptr;
}

void UIMoneys::UpdateMoneyText(bool counter, MoneyType moneyType, float counterTime, int value) {
    UIMoneyType* row = Row(moneyType);
    if (!row) return;
    if (value == -1 && currencyInterface) value = currencyInterface->GetMoneys(false, moneyType);
    if (value == row->tempMoneys) return;
    if (counter && UIEffects::instance) {
        UIEffects::instance->TextCounter(row->text, row->tempMoneys, value, counterTime);
    } else if (row->text) {
        row->text->SetText(std::to_string(value));
    }
    // Holds the target as soon as the count starts, not when it ends: during a count from 100 to
    // 150, another call for 150 returns early.
    row->tempMoneys = value;
}

void UIMoneys::FlyMoneys(engine::Text* fromText, int count, MoneyType moneyType) {
    // The source empties as its coins leave. Without a source text the balance is still refreshed.
    if (fromText && UIEffects::instance) UIEffects::instance->TextCounter(fromText, count, 0, 0.3f);
    FlyMoneys(fromText ? fromText->rectTransform() : nullptr, count, moneyType);
}

void UIMoneys::FlyMoneys(engine::RectTransform* fromRect, int count, MoneyType moneyType,
                         float midPoint, std::optional<engine::Vector3> middleOffset) {
    UIMoneyType* row = Row(moneyType);
    if (!row) return;
    if (UIEffects::instance && row->icon)
        UIEffects::instance->FlyCoins(fromRect, row->icon->rectTransform(), count, kCoinsFlightTime,
                                      row->sprite, midPoint, middleOffset, 0.0f, 0.0f);
    engine::Ref<UIMoneys> self(this);
    engine::Tweens::DelayedCall(
        kCoinsFlightTime,
        [self, moneyType] {
            // The balance is read when this fires, so the wallet must be credited by then; the
            // coin count never enters the shown amount.
            if (UIMoneys* m = self.get()) m->UpdateMoneyText(true, moneyType, 1.0f, -1);
        },
        true);
}
