#include "game/ui/ui_failed.h"

#include <string>

#include "game/core/stage_manager.h"
#include "game/core/user.h"
#include "game/services/ad_manager.h"
#include "game/ui/ui_finish.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_moneys.h"
#include "game/ui/ui_revive_screen.h"

void UIFailed::Awake() {
    if (auto* user = HC::Core::User::instance) {
        engine::Ref<UIFailed> self(this);
        user->onRevive += [self] {
            if (UIFailed* f = self.get()) f->OnRevived();
        };
    }
}

void UIFailed::Show() {
    const bool offer = reviveScreen && reviveScreen->isReviveReady();
    UIScreen::Show();
    auto* stages = HC::Core::StageManager::instance;
    if (headerText) {
        headerText->SetText("LEVEL " + std::to_string(stages ? stages->currentStageID : 1) +
                            " FAILED!");
    }
    // The revive offer names the level itself; one title at a time.
    ShowHeader(!offer);
    if (!offer) OfferDone();
    // The revive offer waits for the interstitial to close, so that its
    // countdown runs while the player can see it (at once without one).
    engine::Ref<UIFailed> self(this);
    ADManager::ShowInterstitialAd("Fail", [self, offer] {
        UIFailed* f = self.get();
        if (offer && f && f->reviveScreen && f->gameObject()->activeSelf()) f->reviveScreen->Show();
    });
}

void UIFailed::OfferDone() {
    ShowHeader(true);
    if (doneButtonGroup) {
        doneButtonGroup->gameObject()->SetActive(true);
        doneButtonGroup->SetAlpha(1.0f);
    }
}

void UIFailed::ShowHeader(bool shown) {
    engine::GameObject* header =
        headerGroup ? headerGroup : (headerText ? headerText->gameObject() : nullptr);
    if (header) header->SetActive(shown);
}

void UIFailed::ClickDone() {
    ClickDoneAndRestart(doneButtonGroup);
}

// The revived run goes on from where it stopped: the screens of the run come
// back, the start screen does not.
void UIFailed::OnRevived() {
    Hide();
    if (auto* moneys = UIManager::GetModule<UIMoneys>()) moneys->Hide();
    if (auto* game = UIManager::GetModule<HC::Core::UIGame>()) game->ShowProgressBar();
}
