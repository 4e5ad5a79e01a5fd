#pragma once
// The finish screen: pays out the run's earnings with a counting text and
// coins flying to the currency display, then offers the "done" control.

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

    void Show() override;
    void WinSequence(int moneys);
    void ClickDone();
};

// The "done" control of the end screens: locks and fades it, then fades to
// black and restarts. A second press finds it locked.
void ClickDoneAndRestart(engine::CanvasGroup* doneButtonGroup);
