#pragma once
// The in-run screen: the level number, the run's progress bar, and the
// finish's touch bar.

#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ui/ui_screen.h"

namespace HC::Core {

class UIGame : public UIScreen {
  public:
    engine::CanvasGroup* progressCanvas = nullptr;
    // The level number.
    engine::Text* levelProgress = nullptr;
    // The run's progress, 0..1.
    engine::Slider* slideProgress = nullptr;
    engine::CanvasGroup* touchBarGroup = nullptr;
    // Shown only while the run can be paused: running, alive, before the finish.
    engine::GameObject* pauseButton = nullptr;

    void Start() override;
    void Update() override;
    void ShowProgressBar();
    void HideProgressBar();
    void ShowTouchBar();
    void HigeTouchBar();
    // The pause control: opens the pause screen.
    void ClickPause();
    bool CanPause() const;
};

}  // namespace HC::Core
