#pragma once
// The finish screen: pays out the run's earnings (never less than the least
// payout of the tuning) with a counting text and coins flying to the
// currency display, shows the screens that follow a win, then offers the
// "done" control once none of them holds it.

#include <functional>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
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
    // The coin beside the earnings, where the flying coins start.
    engine::Image* moneysIcon = nullptr;

    // Seconds into the sequence: the earnings are paid, then (once their
    // coins have landed) the screens after a win and the done control.
    static constexpr float kPayAt = 0.7f;
    static constexpr float kFollowersAt = 1.9f;

    void Show() override;
    void Update() override;
    void WinSequence(int moneys);
    void ClickDone();

  private:
    void Pay(int moneys);
    bool donePending_ = false;
};

// The "done" control of the end screens: locks and fades it, then fades to
// black and restarts (once `beforeRestart`, when given, lets it). A second
// press finds it locked.
void ClickDoneAndRestart(
    engine::CanvasGroup* doneButtonGroup,
    const std::function<void(std::function<void()> restart)>& beforeRestart = nullptr);
