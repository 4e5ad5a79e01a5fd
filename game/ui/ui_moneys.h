#pragma once
// The currency display: one row per currency with an amount that counts to
// the new balance.

#include <string>
#include <vector>

#include "game/core/user_data.h"
#include "game/ui/ui_screen.h"

struct UIMoneyType {
    MoneyType type = MoneyType::MainCurrency;
    std::string currencyName;
    std::string text;
    int tempMoneys = 0;
};

class UIMoneys : public UIScreen {
  public:
    ICurrency* currencyInterface = nullptr;
    std::vector<UIMoneyType> moneyTypes;

    void UpdateMoneyText(bool counter, MoneyType moneyType, float counterTime, int value);
};
