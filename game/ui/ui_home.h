#pragma once
// The pause screen: stops the run flag and game time while shown, and offers
// to resume or to go home (a restart of the scene).

#include "game/ui/ui_screen.h"

class UIHome : public UIScreen {
  public:
    void Show() override;
    void Hide() override;
    void ClickResume() { Hide(); }
    void ClickHome();
    // Nothing to set up; the hub calls it at scene start.
    void InitializeHomeScreen() {}
};
