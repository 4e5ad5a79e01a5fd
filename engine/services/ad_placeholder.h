#pragma once
// The local provider's full-screen advertisement: a card that says
// "Advertisement", a countdown, and a close control in the top-right corner
// that takes the countdown's place once it may close. A small state machine
// the provider ticks with unscaled time (the game stops its own clock while
// an advertisement shows); the provider's overlay draws it from its layout.

#include <string>

#include "engine/core/math.h"
#include "engine/services/ad_mediation.h"

namespace engine {

class AdPlaceholder {
  public:
    struct Layout {
        Rect backdrop;               // the whole screen
        Rect panel;                  // the advertisement itself; a press on it is a click
        Rect title;                  // the "Advertisement" line across the card's top
        Rect countdown;              // the bar that empties as the countdown runs
        float countdownFill = 0.0f;  // 1 at the start, 0 at the end
        Rect closeButton;            // the seconds left, then the close control
    };

    // `closableAfter` seconds in, the close control appears; the countdown
    // completes after `seconds`.
    void Open(AdInfo info, float seconds, float closableAfter);
    // Returns true on the tick the countdown completes.
    bool Tick(float unscaledDelta);
    // Closes if the close control is there; returns whether it closed.
    bool Close();
    // Hides it whether or not it may be closed yet (false when not shown).
    bool Dismiss();

    bool visible() const { return visible_; }
    const AdInfo& info() const { return info_; }
    float secondsLeft() const;
    // Whole seconds until the close control appears, as the corner shows them.
    int secondsUntilClosable() const;
    bool canClose() const { return visible_ && elapsed_ >= closableAfter_; }
    // The countdown ran out before the close (a rewarded one earned its reward).
    bool completed() const { return completed_; }
    Layout LayoutFor(float screenWidth, float screenHeight) const;

  private:
    AdInfo info_;
    float seconds_ = 0.0f;
    float closableAfter_ = 0.0f;
    double elapsed_ = 0.0;  // summed frame times drift in float
    bool visible_ = false;
    bool completed_ = false;
};

}  // namespace engine
