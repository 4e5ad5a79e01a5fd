/*
 * Runs the timing of a full-screen placeholder and computes where its parts go. Opening resets
 * everything, ticks add to one elapsed time, and both the countdown and the close control are
 * judged against it. Closing only hides the card, so its info and completion remain readable until
 * the next opening.
 */
#include "engine/services/ad_placeholder.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AdPlaceholder::Open(AdInfo info, float seconds, float closableAfter) {
    info_ = std::move(info);
    seconds_ = std::max(0.0f, seconds);
    closableAfter_ = std::max(0.0f, closableAfter);
    elapsed_ = 0.0;
    visible_ = true;
    completed_ = false;
}

bool AdPlaceholder::Tick(float unscaledDelta) {
    if (!visible_) return false;
    // Negative deltas count as zero, so time never runs backwards.
    elapsed_ += std::max(0.0f, unscaledDelta);
    // The completed flag makes the true result come once per opening, even though later ticks
    // still add time.
    if (completed_ || elapsed_ < seconds_) return false;
    completed_ = true;
    return true;
}

bool AdPlaceholder::Close() {
    if (!canClose()) return false;
    visible_ = false;
    return true;
}

bool AdPlaceholder::Dismiss() {
    if (!visible_) return false;
    visible_ = false;
    return true;
}

float AdPlaceholder::secondsLeft() const {
    return visible_ ? std::max(0.0f, float(seconds_ - elapsed_)) : 0.0f;
}

int AdPlaceholder::secondsUntilClosable() const {
    if (!visible_) return 0;
    // Rounds up: closable after 5 with 3.2 elapsed shows 2. The small subtraction absorbs rounding
    // noise at whole seconds.
    return std::max(0, static_cast<int>(std::ceil(closableAfter_ - elapsed_ - 1e-6)));
}

AdPlaceholder::Layout AdPlaceholder::LayoutFor(float w, float h) const {
    Layout l;
    l.backdrop = {0, 0, w, h};
    const float margin = std::min(w, h) * 0.06f;
    // The corner control sits above the card, so a finger aiming at it
    // never lands on the advertisement.
    const float button = margin * 1.6f;
    l.closeButton = {w - margin * 0.5f - button, h - margin * 0.5f - button, button, button};
    const float top = l.closeButton.y - margin * 0.5f;
    // On a 1000 by 500 screen the margin is 30 and the button starts at y 437, so the card spans y
    // 90 to 422.
    l.panel = {margin, margin * 3.0f, w - 2.0f * margin, top - margin * 3.0f};
    const float titleHeight = std::min(l.panel.height * 0.16f, margin * 2.2f);
    l.title = {l.panel.x, l.panel.yMax() - titleHeight, l.panel.width, titleHeight};
    const float bar = margin * 0.4f;
    l.countdown = {l.panel.x, l.panel.y - bar * 2.0f, l.panel.width, bar};
    // A zero duration would divide by zero; the bar is then empty.
    l.countdownFill = seconds_ > 0.0f ? secondsLeft() / seconds_ : 0.0f;
    return l;
}

}  // namespace engine
