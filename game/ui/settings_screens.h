#pragma once
// The settings and rate-us screens as the hub meets them at scene start.

#include "game/ui/ui_screen.h"

class UISettings : public UIScreen {
  public:
    void InitializeSettings() {}
};

class UIRateUs : public UIScreen {
  public:
    void InitializeRateUs() {}
};
