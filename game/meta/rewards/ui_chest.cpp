/*
 * Animates one chest from its entrance to its opening and shows what it held. ResetChest restores
 * the plain layout, FillTreasure sets the prize, ShowChest brings the chest in, and OpenChest
 * plays the opening and asks the room for the treasure. isDone ties them together: it blocks a
 * second opening and keeps a late entrance callback from starting the idle motion.
 */
#include "game/meta/rewards/ui_chest.h"

#include <string>

#include "engine/render/particles.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/audio_handler.h"
#include "game/meta/rewards/ui_chest_room.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

void UIChest::ShowChest(float delay) {
    gameObject()->SetActive(true);
    if (!chestPivot) return;
    chestPivot->gameObject()->SetActive(true);
    Tweens::Kill(chestPivot);
    chestPivot->SetLocalScale(Vector3::zero());
    Tweens::Scale(chestPivot, 1.0f, 0.75f).SetEase(Ease::OutBack).SetDelay(delay).SetUpdate(true);
    chestPivot->SetLocalEulerAngles(Vector3::zero());
    // The spin starts at half the delay and so ends before Idle begins. With a delay of 0.4 it
    // runs from 0.2 to 1.4 seconds, and Idle starts at 1.6.
    auto spin =
        Tweens::LocalRotate(chestPivot, Vector3(0, 720, 0), 1.2f, engine::RotateMode::FastBeyond360)
            .SetDelay(delay * 0.5f)
            .SetUpdate(true);
    if (spinCurve.empty())
        spin.SetEase(Ease::OutCubic);
    else
        spin.SetEase(spinCurve);
    engine::Ref<UIChest> self(this);
    Tweens::DelayedCall(delay + 1.2f, [self] {
        if (self && !self->isDone) self->Idle();
    }).SetTarget(this);
}

void UIChest::Idle() {
    if (!lid) return;
    // The lid breathes, as a chest that can hardly keep its treasure in.
    Tweens::Kill(lid);
    lid->SetLocalEulerAngles(Vector3::zero());
    // The object's address gives a start delay from 0 to 0.6 seconds, so chests tend not to
    // breathe in step.
    Tweens::LocalRotate(lid, Vector3(8, 0, 0), 0.45f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetDelay(static_cast<float>(reinterpret_cast<uintptr_t>(this) % 7) * 0.1f)
        .SetUpdate(true);
}

void UIChest::OpenLid() {
    if (!lid) return;
    Tweens::Kill(lid);
    Tweens::LocalRotate(lid, Vector3(115, 0, 0), 0.4f).SetEase(Ease::OutBack).SetUpdate(true);
}

// Undoes the layout FillTreasure uses for a count of 0, so it has to run before FillTreasure, not
// after.
void UIChest::ResetChest() {
    if (chestPivot) {
        Tweens::Kill(chestPivot);
        chestPivot->SetLocalScale(Vector3::one());
        chestPivot->SetLocalEulerAngles(Vector3::zero());
    }
    if (lid) {
        Tweens::Kill(lid);
        lid->SetLocalEulerAngles(Vector3::zero());
    }
    if (itemUI) itemUI->SetAlpha(0.0f);
    isDone = false;
    if (goldText) goldText->gameObject()->SetActive(true);
    if (goldIcon) {
        goldIcon->rectTransform()->SetAnchoredPosition({0, 0});
        goldIcon->rectTransform()->SetSizeDelta({150, 150});
    }
}

void UIChest::FillTreasure(const UISprite& itemIcon, float count) {
    ApplySprite(goldIcon, itemIcon);
    if (goldText) goldText->SetText(std::to_string(static_cast<int>(count)));
    // A count of 0 means a prize without an amount: the number is hidden and the picture grows
    // from 150 to 250 to fill its place.
    if (count == 0.0f) {
        if (goldText) goldText->gameObject()->SetActive(false);
        if (goldIcon) {
            goldIcon->rectTransform()->SetAnchoredPosition({0, -16});
            goldIcon->rectTransform()->SetSizeDelta({250, 250});
        }
    }
}

void UIChest::OpenChest() {
    if (isDone || !chestRoom || chestRoom->collectedKeys <= 0 || !chestRoom->ready) return;
    if (auto* audio = HC::Core::AudioHandler::instance) audio->PlayClip("chest_open");
    engine::Haptics::Medium();
    // Set before the delayed steps, so a second tap during the animation is turned away.
    isDone = true;
    if (chestPivot) Tweens::Kill(chestPivot);
    engine::Ref<UIChest> self(this);
    Tweens::DelayedCall(1.0f, [self] {
        if (self && self->openEffect) self->openEffect->Play();
    }).SetTarget(this);
    // The chest shakes with the key turning, then its lid flies open.
    if (chestPivot) {
        // From the tap, the shake lasts until 0.9 seconds, the lid opens at 0.95, the burst plays
        // at 1.0, and at 1.4 the chest starts shrinking as the prize fades in. GiveTreasure gets
        // the same 1.4, so change these times together.
        Tweens::ShakeRotation(chestPivot, 0.9f, Vector3(0, 0, 12), 14, 90.0f).SetUpdate(true);
        Tweens::LocalRotate(chestPivot, Vector3(0, 45, 0), 0.35f)
            .SetEase(Ease::OutBack)
            .SetDelay(1.3f)
            .SetUpdate(true);
        Tweens::Scale(chestPivot, 0.0f, 0.5f).SetDelay(1.4f).SetUpdate(true);
    }
    Tweens::DelayedCall(0.95f, [self] {
        if (self) self->OpenLid();
    }).SetTarget(this);
    if (itemUI) {
        itemUI->SetAlpha(0.0f);
        engine::UITweens::Fade(itemUI, 1.0f, 0.35f).SetDelay(1.4f).SetUpdate(true);
    }
    chestRoom->GiveTreasure(this, 1.4f);
}

// Shrinks the chest but leaves its object active; ShowChest sets the scale to zero again before it
// grows.
void UIChest::HideChest() {
    if (chestPivot) Tweens::Scale(chestPivot, 0.0f, 0.25f).SetEase(Ease::OutSine).SetUpdate(true);
}
