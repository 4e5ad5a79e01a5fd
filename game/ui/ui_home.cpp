#include "game/ui/ui_home.h"

#include "game/core/time_manager.h"
#include "game/core/user.h"
#include "game/ui/ui_manager.h"

// A pause that pauses: game time stops with the run flag, so nothing of the
// run moves behind the screen, and resuming goes on where it stopped.
void UIHome::Show() {
    if (gameObject()->activeSelf()) return;
    UIScreen::Show();
    if (auto* user = HC::Core::User::instance) user->PauseGame();
    HC::Core::TimeManager::SetTimescale(0.0f);
}

void UIHome::Hide() {
    if (!gameObject()->activeSelf() || hiding()) return;
    HC::Core::TimeManager::SetTimescale(1.0f);
    if (auto* user = HC::Core::User::instance) user->ResumeGame();
    UIScreen::Hide();
}

// Home fades to black like every other way out of a level, game time still
// stopped behind the screen; the restart sets it running again.
void UIHome::ClickHome() {
    if (UIManager::instance) {
        UIManager::instance->Restart(0.0f);
        return;
    }
    HC::Core::TimeManager::SetTimescale(1.0f);
    if (auto* user = HC::Core::User::instance) user->Restart();
}
