#pragma once
// Small moves the meta screens share: showing a part, a text that is also a
// button, a steady endless turn, and growing in from nothing. Every move runs
// in unscaled time, so a game paused by a video does not hold a screen.

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace ScreenMoves {

// Shows or hides the part's object; nothing for a null part.
void SetShown(engine::Component* part, bool shown);
// The button on a text (a decline or leave control) takes taps or not.
void SetTextButtonUsable(engine::Text* text, bool usable);
// Turns by `degrees` about each axis every `seconds`, for ever.
void TurnForever(engine::Transform* t, engine::Vector3 degrees, float seconds);
// Grows from nothing to `to`, with a little overshoot, after `delay`.
void GrowIn(engine::Transform* t, float to, float duration, float delay = 0.0f);

}  // namespace ScreenMoves
