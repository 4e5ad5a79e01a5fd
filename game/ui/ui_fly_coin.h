#pragma once
// Sends coins from its own image to the main-currency icon of the currency
// display (the offline earnings pay out with it).

#include "engine/core/object.h"
#include "engine/ui/image.h"

class UIFlyCoin : public engine::Component {
  public:
    // The source; its sprite is also the picture of the coins.
    engine::Image* image = nullptr;

    void FlyCoins(int coins);
};
