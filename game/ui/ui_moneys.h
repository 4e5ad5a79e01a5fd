#pragma once
// The currency display: one row per currency with an icon and an amount
// that counts to the new balance; coins fly to a row's icon when money is
// paid out.

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/user_data.h"
#include "game/ui/ui_screen.h"
#include "game/ui/ui_sprite.h"

struct UIMoneyType {
    MoneyType type = MoneyType::MainCurrency;
    std::string currencyName;
    // The picture of this currency's flying coins.
    UISprite sprite;
    engine::Text* text = nullptr;
    // The icon coins fly to.
    engine::Image* icon = nullptr;
    // The amount the row shows now.
    int tempMoneys = 0;
};

class UIMoneys : public UIScreen {
  public:
    static constexpr float kCoinsFlightTime = 1.0f;

    ICurrency* currencyInterface = nullptr;
    // The first row is the main currency.
    std::vector<UIMoneyType> moneyTypes;

    // value -1: the wallet's balance. A value already shown does nothing.
    void UpdateMoneyText(bool counter, MoneyType moneyType, float counterTime, int value);
    void FlyMoneys(engine::Text* fromText, int count, MoneyType moneyType);
    // `midPoint` and `middleOffset` shape the flight as UIEffects::FlyCoins
    // does (a bend away from what sits beside the source, say).
    void FlyMoneys(engine::RectTransform* fromRect, int count, MoneyType moneyType,
                   float midPoint = 0.1f, std::optional<engine::Vector3> middleOffset = {});

    UIMoneyType* Row(MoneyType moneyType);
};
