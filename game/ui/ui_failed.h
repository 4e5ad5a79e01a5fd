#pragma once
// The failed screen: names the failed level and offers the "done" control;
// when it has a revive screen, that screen first offers to continue the run.

#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/ui/ui_screen.h"

class UIReviveScreen;

class UIFailed : public UIScreen {
  public:
    engine::CanvasGroup* doneButtonGroup = nullptr;
    engine::Text* headerText = nullptr;
    // The header with what frames it (the text itself when nothing does).
    engine::GameObject* headerGroup = nullptr;
    // Optional: shown over this screen with the offer to revive.
    UIReviveScreen* reviveScreen = nullptr;

    // Subscribes to the revive: a revived run leaves this screen.
    void Awake() override;
    void Show() override;
    // The header and the "done" control, once no revive is offered (none
    // to offer, declined, or its time ran out).
    void OfferDone();
    void ClickDone();

  private:
    void OnRevived();
    void ShowHeader(bool shown);
};
