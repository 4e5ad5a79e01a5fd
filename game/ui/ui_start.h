#pragma once
// The start screen shown before a run: the player's nickname and the control
// that starts the run.

#include <string>

#include "engine/core/object.h"
#include "engine/ui/input_field.h"
#include "game/ui/ui_screen.h"

namespace HC::Core {

class UIStart : public UIScreen {
  public:
    // Nicknames are cut to this many characters as they are typed.
    static constexpr int kNicknameLimit = 20;

    engine::InputField* nameField = nullptr;
    // The hint hand; no code moves it.
    engine::GameObject* hand = nullptr;

    void Start() override;
    void SetUsername(const std::string& username);
    // The name field's end of edit: the wallet keeps what was typed as it is.
    void OnNicknameEdited(const std::string& nickname);
    // The start control.
    void ClickPlay();
};

}  // namespace HC::Core
