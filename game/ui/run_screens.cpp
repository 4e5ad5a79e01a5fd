/*
 * Fades parts of the in-run screen and ties the home screen to the game's pause. The fades share
 * FadeGroup, which allows one running fade per canvas group. The home screen pauses the game after
 * it is shown and resumes it before it is hidden.
 */
#include "game/ui/run_screens.h"

#include "engine/tween/tweens.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"

using engine::Tweens;

namespace {
void FadeGroup(engine::CanvasGroup* group, float from, float to, bool deactivateAtEnd) {
    if (!group) return;
    group->SetAlpha(from);
    // Ends an earlier fade of the same group, found through SetTarget below. Otherwise a hide
    // still under way would keep writing the alpha and could deactivate a group that has just been
    // shown again.
    Tweens::Kill(group);
    auto tween = Tweens::Float([group] { return group->alpha(); },
                               [group](float a) { group->SetAlpha(a); }, to, UIScreen::kFadeTime)
                     .SetUpdate(true)
                     .SetTarget(group);
    if (deactivateAtEnd) tween.OnComplete([group] { group->gameObject()->SetActive(false); });
}
}  // namespace

namespace HC::Core {

void UIGame::Start() {
    if (StageManager::instance)
        levelProgress = std::to_string(StageManager::instance->currentStageID);
    ShowProgressBar();
}

void UIGame::ShowProgressBar() {
    FadeGroup(progressCanvas, 0.0f, 1.0f, false);
}
void UIGame::HideProgressBar() {
    FadeGroup(progressCanvas, 1.0f, 0.0f, false);
}

void UIGame::ShowTouchBar() {
    if (!touchBarGroup) return;
    // HigeTouchBar deactivates the object when its fade ends, so it has to be made active again.
    // The progress bar is only made transparent and needs no such step.
    touchBarGroup->gameObject()->SetActive(true);
    FadeGroup(touchBarGroup, 0.0f, 1.0f, false);
}

void UIGame::HigeTouchBar() {
    FadeGroup(touchBarGroup, 1.0f, 0.0f, true);
}

}  // namespace HC::Core

void UIHome::Show() {
    UIScreen::Show();
    if (auto* user = HC::Core::User::instance) user->PauseGame();
}

void UIHome::Hide() {
    if (auto* user = HC::Core::User::instance) user->ResumeGame();
    UIScreen::Hide();
}

void UIHome::ClickHome() {
    if (auto* user = HC::Core::User::instance) user->Restart();
}
