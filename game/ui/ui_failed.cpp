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
#include "game/ui/ui_start.h"

void UIFailed::Awake() {
    if (auto* user = HC::Core::User::instance) {
        engine::Ref<UIFailed> self(this);
        user->onRevive += [self] {
            if (UIFailed* f = self.get()) f->OnRevived();
        };
    }
}

void UIFailed::Show() {
    ADManager::ShowInterstitialAd("Fail");
    UIScreen::Show();
    auto* stages = HC::Core::StageManager::instance;
    if (headerText)
        headerText->SetText("LEVEL " + std::to_string(stages ? stages->currentStageID : 1) +
                            " FAILED!");
    if (reviveScreen) reviveScreen->Show();
}

void UIFailed::ClickDone() {
    ClickDoneAndRestart(doneButtonGroup);
}

// The revived runner waits at its spot: the start screen's control runs it again.
void UIFailed::OnRevived() {
    Hide();
    if (auto* moneys = UIManager::GetModule<UIMoneys>()) moneys->Hide();
    if (auto* game = UIManager::GetModule<HC::Core::UIGame>()) game->ShowProgressBar();
    if (auto* start = UIManager::GetModule<HC::Core::UIStart>()) start->Show();
}
