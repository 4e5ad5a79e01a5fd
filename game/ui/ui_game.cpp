#include "game/ui/ui_game.h"

#include <string>

#include "engine/core/object.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"
#include "game/gameplay/player.h"
#include "game/ui/ui_home.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_tutorial.h"

namespace HC::Core {

void UIGame::Start() {
    if (levelProgress && StageManager::instance)
        levelProgress->SetText(std::to_string(StageManager::instance->currentStageID));
    ShowProgressBar();
}

void UIGame::Update() {
    if (slideProgress && Player::user) slideProgress->SetValue(Player::user->PlayerProgress());
    if (pauseButton && pauseButton->activeSelf() != CanPause()) pauseButton->SetActive(CanPause());
}

// Not before the start (the settings control sits there), not once the run
// has ended or while its runner lies fallen (its failure is already due),
// and not during the finish, which plays itself out.
bool UIGame::CanPause() const {
    const User* user = User::instance;
    const Player* runner = Player::user;
    return user && user->gameIsRunning() && runner && !runner->isDead && !runner->isFinished;
}

void UIGame::ShowProgressBar() {
    FadeGroupUnscaled(progressCanvas, 0.0f, 1.0f);
}

void UIGame::HideProgressBar() {
    FadeGroupUnscaled(progressCanvas, 1.0f, 0.0f);
}

void UIGame::ShowTouchBar() {
    if (!touchBarGroup) return;
    touchBarGroup->gameObject()->SetActive(true);
    FadeGroupUnscaled(touchBarGroup, 0.0f, 1.0f);
}

void UIGame::HigeTouchBar() {
    // The tap hint goes with the bar it points at, or it would tap on over
    // the finish screen.
    if (auto* tutorial = UIManager::GetModule<UITutorial>()) tutorial->HideAll();
    if (!touchBarGroup) return;
    engine::Ref<engine::GameObject> bar(touchBarGroup->gameObject());
    FadeGroupUnscaled(touchBarGroup, 1.0f, 0.0f).OnComplete([bar] {
        if (engine::GameObject* b = bar.get()) b->SetActive(false);
    });
}

void UIGame::ClickPause() {
    if (!CanPause()) return;
    if (auto* home = UIManager::GetModule<UIHome>()) home->Show();
}

}  // namespace HC::Core
