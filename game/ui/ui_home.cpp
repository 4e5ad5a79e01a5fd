#include "game/ui/ui_home.h"

#include "game/core/user.h"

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
