#pragma once
// Base of every screen and panel: a canvas group that fades in when shown and
// fades out, then deactivates, when hidden. Fades run in unscaled time so
// screens still move while the game is paused.

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_event.h"

class UIManager;

class UIScreen : public engine::Component {
  public:
    static constexpr float kFadeTime = 0.3f;

    engine::CanvasGroup* canvas = nullptr;
    // Raised when a hide has finished, just before the screen is deactivated.
    engine::UIEvent<> onScreenClose;

    virtual void Show();
    virtual void Hide();
    virtual void Reset() {}
    UIManager* manager() const;

    // Whether, while shown, this screen holds the end screens' "done"
    // control: a prompt over the finish (the rate-us prompt, and the screens
    // that follow a win) is answered or dismissed before the scene restarts.
    virtual bool holdsDone() const { return false; }

    // A hide has started and not finished yet.
    bool hiding() const { return hiding_; }

  private:
    bool hiding_ = false;
};

// Fades a group's alpha from `from` to `to` in unscaled time, replacing a
// fade already running on it. Null groups are skipped (an inactive handle).
engine::Tween FadeGroupUnscaled(engine::CanvasGroup* group, float from, float to,
                                float duration = UIScreen::kFadeTime);
