#pragma once
// The builders of the single screens, called in drawing order (bottom
// first) by BuildUI. Each makes its screen under the canvas, hidden, and
// lists it with the manager.

#include <string>

#include "content/ui/ui_style.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_screen.h"

class UserData;

namespace Content::Screens {

// A hidden full-screen module with its canvas group, listed with the manager.
template <typename T>
T* AddScreen(UIManager& ui, const std::string& name) {
    engine::RectTransform* rt = UIStyle::Fill(name, ui.transform());
    T* screen = rt->gameObject()->template AddComponent<T>();
    screen->canvas = rt->gameObject()->template AddComponent<engine::CanvasGroup>();
    ui.modules.push_back(screen);
    return screen;
}
// Hides a module once its children are built.
inline void Finish(UIScreen* screen) {
    screen->gameObject()->SetActive(false);
}

void BuildGame(UIManager& ui);
void BuildTutorial(UIManager& ui);
void BuildStart(UIManager& ui);
void BuildCounters(UIManager& ui);
void BuildMoneys(UIManager& ui, UserData* wallet);
void BuildPopups(UIManager& ui);
void BuildFinish(UIManager& ui);
void BuildFailed(UIManager& ui);
void BuildHome(UIManager& ui);
void BuildSettings(UIManager& ui);
void BuildRateUs(UIManager& ui);
void BuildDebug(UIManager& ui);
void BuildEffects(UIManager& ui);
// The tools screen, and its control on the start screen (after both exist).
void BuildTools(UIManager& ui);
void BuildToolsControl(UIManager& ui);
// The reward games and the director that decides when they show.
void BuildOfflineEarnings(UIManager& ui, UserData* wallet);
void BuildFortuneWheel(UIManager& ui);
void BuildRoulette(UIManager& ui);
void BuildLottery(UIManager& ui);
void BuildGifts(UIManager& ui, UserData* wallet);
void BuildChestRoom(UIManager& ui, UserData* wallet);
// The start screen's daily wheel and the director of the reward games, last.
void BuildRewardControls(UIManager& ui);

}  // namespace Content::Screens
