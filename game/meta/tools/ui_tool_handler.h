#pragma once
// A tile of the tools screen: a tool on the tool page (its chosen skin's
// icon, its name, a lock and the level it opens at while locked, a badge for
// unseen skins) or one skin on a tool's skin page (with a tick on the chosen
// one). A tap on the tile raises onHandlerClick.

#include <functional>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/ui_screen.h"

class UIToolObject;
class UIPerfectButton;

class UIToolHandler : public engine::Component {
  public:
    // A locked tool tells its level at most this often, in seconds.
    static constexpr float kShowDayPause = 1.25f;

    engine::CanvasGroup* canvas = nullptr;
    UIToolObject* toolInfo = nullptr;
    engine::Text* procedureName = nullptr;
    engine::Image* procedureImage = nullptr;
    engine::Image* procedureBackground = nullptr;
    engine::Image* procedureLocked = nullptr;
    engine::Image* procedureLockedIcon = nullptr;
    engine::Image* selectIcon = nullptr;
    engine::Image* markerIcon = nullptr;
    engine::CanvasGroup* unlockDayGroup = nullptr;
    engine::Text* unlockDayText = nullptr;
    UIPerfectButton* perfectButton = nullptr;
    std::function<void()> onHandlerClick;
    // When ShowDay last ran (game time); far in the past at first.
    float showDayTimestamp = -1000.0f;
    // The skin shown, on a skin page.
    int skinIndex = -1;

    // A tool tile: subscribes to the tool's unlocks to keep its icon.
    void FillProcedure(UIToolObject* tool);
    void FillSkin(UIToolObject* tool, int toolIndex);
    void ShowDay();
    void OpenProcedure();
    void RefreshUI();
    void Show();
    void Hide();
    void Click() {
        if (onHandlerClick) onHandlerClick();
    }

  private:
    UIToolObject* subscribedTo_ = nullptr;
};
