/*
 * Fills the name field from the stored nickname, writes edits back to UserData, and starts the
 * run.
 */
#include "game/ui/ui_start.h"

#include "game/core/user.h"
#include "game/core/user_data.h"

namespace HC::Core {

void UIStart::Start() {
    if (nameField) nameField->SetCharacterLimit(kNicknameLimit);
    // A name already in the field is kept.
    if (UserData::instance && nameField && nameField->text().empty())
        SetUsername(UserData::instance->nickname);
}

void UIStart::SetUsername(const std::string& username) {
    if (nameField) nameField->SetTextWithoutNotify(username);
}

void UIStart::OnNicknameEdited(const std::string& nickname) {
    if (UserData::instance) UserData::instance->nickname = nickname;
}

void UIStart::ClickPlay() {
    User* user = User::instance;
    // A press is ignored once the run has started, been won or failed.
    if (user && !user->gameIsRunning() && !user->gameWinned() && !user->gameFailed())
        user->RunGame();
}

}  // namespace HC::Core
