#pragma once
// The revive screen: over a failed run, offers to continue after a rewarded
// advertisement, with a six-second countdown ring; closes by itself after
// seven seconds. One revive per scene.

#include <functional>

#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/ui_screen.h"

class UIReviveScreen : public UIScreen {
  public:
    static constexpr const char* kPlacement = "revive_screen";
    static constexpr float kCountdown = 6.0f;
    static constexpr float kAutoClose = 7.0f;

    engine::Image* blackout = nullptr;
    // The countdown ring and its centre (radial fills).
    engine::Image* counterProgressLine = nullptr;
    engine::Image* counterProgressCenter = nullptr;
    engine::Text* header = nullptr;
    // The decline control's text; its button sits on the same object.
    engine::Text* noThanks = nullptr;
    engine::Button* reviveButton = nullptr;
    // Called when the player does not revive.
    std::function<void()> onReviveFailed;
    bool reviveSucceded = false;
    int revivesCount = 0;
    engine::Tween closeTween;

    // Reports its revive count to the level events.
    void Awake() override;
    void Show() override;
    void ShowReviveScreen();
    bool isReviveReady() const;
    void Reset() override;
    void Revive_Watch();
    void Revive_Callback(bool success);
    void CloseReviveScreen(bool gameOver);

  private:
    engine::Button* noThanksButton() const;
    void StartButtonAnimation();
    void StopButtonAnimation();
    engine::Tween buttonPulse_;
};
