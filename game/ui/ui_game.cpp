#include "game/ui/ui_game.h"

#include <string>

#include "engine/core/object.h"
#include "game/core/stage_manager.h"
#include "game/gameplay/player.h"
#include "game/ui/ui_home.h"
#include "game/ui/ui_manager.h"

namespace HC::Core {

void UIGame::Start() {
    if (levelProgress && StageManager::instance)
        levelProgress->SetText(std::to_string(StageManager::instance->currentStageID));
    ShowProgressBar();
}

void UIGame::Update() {
    if (slideProgress && Player::user) slideProgress->SetValue(Player::user->PlayerProgress());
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
    if (!touchBarGroup) return;
    engine::Ref<engine::GameObject> bar(touchBarGroup->gameObject());
    FadeGroupUnscaled(touchBarGroup, 1.0f, 0.0f).OnComplete([bar] {
        if (engine::GameObject* b = bar.get()) b->SetActive(false);
    });
}

void UIGame::ClickPause() {
    if (auto* home = UIManager::GetModule<UIHome>()) home->Show();
}

}  // namespace HC::Core
