/*
 * Runs the offer to continue a failed run, from its entrance to one of two endings. Show checks
 * isReviveReady, then starts the pop-ins, the countdown and the closeTween timer, all in unscaled
 * time. Revive_Watch stops that timer and requests the advertisement, whose result reaches
 * Revive_Callback. A success revives the user and closes with false; a timeout closes with true,
 * which restores the time scale and calls onReviveFailed. Callbacks that may run later hold a Ref
 * and do nothing once the screen is gone.
 */
#include "game/ui/ui_revive_screen.h"

#include <string>

#include "engine/services/network.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/stage_manager.h"
#include "game/core/time_manager.h"
#include "game/core/user.h"
#include "game/services/ad_manager.h"
#include "game/services/events_handler.h"

using engine::Ease;
using engine::Ref;
using engine::Tweens;
using engine::UITweens;
using engine::Vector3;

namespace {
engine::Tween PopIn(engine::Transform* t, float delay) {
    // Zero is set at once, not when the tween starts, so the object stays invisible during the
    // delay.
    t->SetLocalScale(Vector3::zero());
    return Tweens::Scale(t, 1.0f, 0.3f).SetEase(Ease::OutBack).SetDelay(delay).SetUpdate(true);
}
}  // namespace

void UIReviveScreen::Awake() {
    Ref<UIReviveScreen> self(this);
    EventsHandler::revivesCount = [self] {
        UIReviveScreen* screen = self.get();
        // The level events can still ask after this screen is destroyed; they then get 0.
        return screen ? screen->revivesCount : 0;
    };
}

engine::Button* UIReviveScreen::noThanksButton() const {
    return noThanks ? noThanks->GetComponent<engine::Button>() : nullptr;
}

void UIReviveScreen::Show() {
    UIScreen::Show();
    ShowReviveScreen();
}

bool UIReviveScreen::isReviveReady() const {
    return !reviveSucceded && engine::Network::reachable();
}

void UIReviveScreen::ShowReviveScreen() {
    // With a revive already used or no network, control goes straight to onReviveFailed and no
    // timer or tween is started.
    if (!isReviveReady()) {
        if (onReviveFailed) onReviveFailed();
        return;
    }
    Reset();
    auto* stages = HC::Core::StageManager::instance;
    if (header)
        header->SetText("LEVEL " + std::to_string(stages ? stages->currentStageID : 1) + " FAILED");
    if (blackout) blackout->gameObject()->SetActive(true);
    if (counterProgressCenter) PopIn(counterProgressCenter->transform(), 0.4f);
    Ref<UIReviveScreen> self(this);
    if (reviveButton) {
        reviveButton->SetInteractable(true);
        // The pulse waits for the pop-in to end, about 1.1 seconds in (0.8 delay plus 0.3),
        // because both animate the same scale.
        PopIn(reviveButton->transform(), 0.8f).OnComplete([self] {
            if (UIReviveScreen* s = self.get()) s->StartButtonAnimation();
        });
    }
    for (engine::Image* ring : {counterProgressLine, counterProgressCenter}) {
        if (!ring) continue;
        ring->SetFillAmount(1.0f);
        // The ring starts draining after 1 second and takes kCountdown, 6 seconds, so it is empty
        // at 7, the moment kAutoClose fires. Change these values together.
        UITweens::FillAmount(ring, 0.0f, kCountdown)
            .SetEase(Ease::Linear)
            .SetDelay(1.0f)
            .SetUpdate(true);
    }
    if (engine::Button* decline = noThanksButton()) decline->SetInteractable(false);
    if (noThanks) {
        engine::Text* text = noThanks;
        // The decline text starts transparent and its button disabled; both come in after 3
        // seconds.
        text->SetColor({1, 1, 1, 0});
        Tweens::DelayedCall(
            3.0f,
            [self, text] {
                UIReviveScreen* s = self.get();
                if (!s) return;
                if (engine::Button* decline = s->noThanksButton()) decline->SetInteractable(true);
                UITweens::Fade(text, 0.5f, 1.0f).SetUpdate(true);
            },
            true)
            .SetTarget(this);
    }
    closeTween = Tweens::DelayedCall(
        kAutoClose,
        [self] {
            if (UIReviveScreen* s = self.get()) s->CloseReviveScreen(true);
        },
        true);
}

void UIReviveScreen::Reset() {
    if (counterProgressCenter) counterProgressCenter->transform()->SetLocalScale(Vector3::one());
    if (reviveButton) reviveButton->transform()->SetLocalScale(Vector3::one());
}

void UIReviveScreen::Revive_Watch() {
    // Input is blocked so a second press can't request another advertisement, and the timer is
    // killed so the run can't be given up while one is playing.
    if (canvas) canvas->SetInteractable(false);
    closeTween.Kill();
    Ref<UIReviveScreen> self(this);
    ADManager::ShowRewardedAd(
        [self](bool success) {
            if (UIReviveScreen* s = self.get()) s->Revive_Callback(success);
        },
        kPlacement);
}

void UIReviveScreen::Revive_Callback(bool success) {
    if (!success) {
        // The automatic close was cancelled: the screen waits for the player.
        if (canvas) canvas->SetInteractable(true);
        return;
    }
    // Set before closing and not cleared by Reset, so isReviveReady refuses any further offer from
    // this screen.
    reviveSucceded = true;
    ++revivesCount;
    if (auto* user = HC::Core::User::instance) user->Revive();
    CloseReviveScreen(false);
}

void UIReviveScreen::CloseReviveScreen(bool gameOver) {
    if (engine::Button* decline = noThanksButton()) decline->SetInteractable(false);
    // Killing the timer keeps an earlier close from being followed by a second one, which would
    // call onReviveFailed again.
    closeTween.Kill();
    StopButtonAnimation();
    if (gameOver) {
        HC::Core::TimeManager::SetTimescale(1.0f);
        if (blackout) blackout->gameObject()->SetActive(false);
        if (onReviveFailed) onReviveFailed();
    }
    Hide();
}

// The call-to-action pulse of the revive button.
void UIReviveScreen::StartButtonAnimation() {
    // The pulse loops without end, so the old one must be killed before its handle is overwritten.
    StopButtonAnimation();
    if (!reviveButton) return;
    buttonPulse_ = Tweens::Scale(reviveButton->transform(), 1.08f, 0.45f)
                       .SetEase(Ease::InOutSine)
                       .SetLoops(-1, engine::LoopType::Yoyo)
                       .SetUpdate(true);
}

void UIReviveScreen::StopButtonAnimation() {
    buttonPulse_.Kill();
}
