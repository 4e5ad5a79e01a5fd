#include "game/ui/ui_moneys.h"

#include "engine/tween/tweens.h"

void UIMoneys::UpdateMoneyText(bool counter, MoneyType moneyType, float counterTime, int value) {
    for (size_t i = 0; i < moneyTypes.size(); ++i) {
        UIMoneyType& row = moneyTypes[i];
        if (row.type != moneyType) continue;
        if (value == -1 && currencyInterface)
            value = currencyInterface->GetMoneys(false, moneyType);
        if (value == row.tempMoneys) return;
        if (counter && counterTime > 0.0f) {
            engine::Ref<UIMoneys> self(this);
            engine::Tweens::Virtual(
                static_cast<float>(row.tempMoneys), static_cast<float>(value), counterTime,
                [self, i](float v) {
                    if (UIMoneys* m = self.get())
                        m->moneyTypes[i].text = std::to_string(static_cast<int>(v));
                })
                .SetTarget(this);
        } else {
            row.text = std::to_string(value);
        }
        row.tempMoneys = value;
        return;
    }
}
