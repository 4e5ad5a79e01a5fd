/*
 * Runs one looping sequence that combines a streak, a flash and a scale punch. PlayAnimation saves
 * the scale and builds the sequence, StopAnimation kills it and puts the parts back at rest, and
 * isPlaying keeps the two in step.
 */
#include "game/ui/run_widgets/ui_perfect_button.h"

#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

using engine::Tweens;

void UIPerfectButton::Awake() {
    if (!button) button = GetComponentInChildren<engine::Button>(true);
    if (playOnAwake) PlayAnimation(true);
}

void UIPerfectButton::PlayAnimation(bool enableInteractable) {
    // Done before the isPlaying check, so a call during the animation can still enable the button.
    if (enableInteractable && button) button->SetInteractable(true);
    if (isPlaying) return;
    isPlaying = true;
    if (flare) flare->gameObject()->SetActive(true);
    // Must be read before the punch starts; StopAnimation restores it, as a kill can leave the
    // button in mid-punch.
    lastScale = transform()->localScale();

    engine::Sequence cycle = Tweens::Sequence();
    auto* flareRect = flare ? flare->GetComponent<engine::RectTransform>() : nullptr;
    auto* ownRect = GetComponent<engine::RectTransform>();
    if (flareRect) {
        const float width = ownRect ? ownRect->rect().width : 0.0f;
        cycle.Insert(0.0f, engine::UITweens::AnchorPosX(flareRect, width + 50.0f, blinkDuration));
    }
    if (flash)
        cycle.Insert(flashStartTime, engine::UITweens::Fade(flash, flashFade, flashDuration)
                                         .SetLoops(2, engine::LoopType::Yoyo));
    cycle.Insert(scaleStartTime,
                 Tweens::PunchScale(transform(), lastScale * scale, scaleDuration, 3, 1.0f));
    // With the default values the streak ends at 0.7 s, the flash at 0.6 s and the punch at 1.25
    // s, so the pause brings a cycle to 2.25 s.
    cycle.AppendInterval(delay);
    sequence = cycle.SetLoops(-1, engine::LoopType::Restart).SetTarget(this);
}

void UIPerfectButton::StopAnimation(bool disableInteractable) {
    if (disableInteractable && button) button->SetInteractable(false);
    if (!isPlaying) return;
    isPlaying = false;
    sequence.Kill();
    if (flash) flash->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    // Puts the streak 50 units left of its anchor, ready for the next sweep, and keeps its height.
    if (auto* flareRect = flare ? flare->GetComponent<engine::RectTransform>() : nullptr)
        flareRect->SetAnchoredPosition({-50.0f, flareRect->anchoredPosition().y});
    transform()->SetLocalScale(lastScale);
}

void UIPerfectButton::Restart() {
    StopAnimation(true);
    PlayAnimation(true);
}
