#pragma once
// The screens around a run: start, in-run, finish, failed, pause and debug.

#include <string>

#include "engine/ui/canvas.h"
#include "game/ui/ui_screen.h"

namespace HC::Core {

class UIStart : public UIScreen {
  public:
    // The nickname shown in the start screen's name field.
    std::string nameField;
    void SetUsername(const std::string& username) { nameField = username; }
};

class UIGame : public UIScreen {
  public:
    engine::CanvasGroup* progressCanvas = nullptr;
    engine::CanvasGroup* touchBarGroup = nullptr;
    std::string levelProgress;
    float slideProgress = 0.0f;

    void Start() override;
    void ShowProgressBar();
    void HideProgressBar();
    void ShowTouchBar();
    void HigeTouchBar();
};

class UIDebug : public UIScreen {};

}  // namespace HC::Core

class UIFinish : public UIScreen {};
class UIFailed : public UIScreen {};

class UIHome : public UIScreen {
  public:
    void Show() override;
    void Hide() override;
    void ClickResume() { Hide(); }
    void ClickHome();
    void InitializeHomeScreen() {}
};
