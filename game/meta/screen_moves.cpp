/*
 * Sets up small screen changes that do nothing for a null target; the tweened ones first kill the
 * transform's running tweens, so repeated calls do not pile up.
 */
#include "game/meta/screen_moves.h"

#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace ScreenMoves {

void SetShown(engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

void SetTextButtonUsable(engine::Text* text, bool usable) {
    if (!text) return;
    if (auto* b = text->GetComponent<engine::Button>()) b->SetInteractable(usable);
}

void TurnForever(engine::Transform* t, engine::Vector3 degrees, float seconds) {
    if (!t) return;
    engine::Tweens::Kill(t);
    // Incremental loops start where the last one ended: 180 degrees over 3 seconds has turned 360
    // after 6.
    engine::Tweens::LocalRotate(t, degrees, seconds, engine::RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental)
        .SetUpdate(true);
}

void GrowIn(engine::Transform* t, float to, float duration, float delay) {
    if (!t) return;
    engine::Tweens::Kill(t);
    // Zeroed before the delay, so the part stays unseen while it waits.
    t->SetLocalScale(engine::Vector3::zero());
    engine::Tweens::Scale(t, to, duration)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(delay)
        .SetUpdate(true);
}

}  // namespace ScreenMoves
