#pragma once
// The finish screen: pays out the run's earnings with a counting text and
// coins flying to the currency display, then offers the "done" control.

#include <functional>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/ui_screen.h"

class UIFinish : public UIScreen {
  public:
    engine::CanvasGroup* doneButtonGroup = nullptr;
    engine::Text* headerText = nullptr;
    // The earnings panel.
    engine::RectTransform* moneysGroup = nullptr;
    engine::Text* moneysText = nullptr;
    // What comes between "done" and the restart (the screens that follow a
    // win); it calls its argument when it is over. Null: restart at once.
    std::function<void(std::function<void()> restart)> beforeRestart;

    void Show() override;
    void WinSequence(int moneys);
    void ClickDone();
};

// The "done" control of the end screens: locks and fades it, then fades to
// black and restarts (once `beforeRestart`, when given, lets it). A second
// press finds it locked.
void ClickDoneAndRestart(
    engine::CanvasGroup* doneButtonGroup,
    const std::function<void(std::function<void()> restart)>& beforeRestart = nullptr);
