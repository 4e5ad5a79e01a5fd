/*
 * Brings the game to one of its screens outside a run, for a start that opens it directly. Each
 * opener returns false until the start screen has settled, so it can be tried again, and true once
 * it has acted, even when the screen or flow it wanted was not found.
 */
#include "meta_start_screens.h"

#include "engine/core/time.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"
#include "game/meta/progress/leagues_flow.h"
#include "game/meta/progress/skin_progress_flow.h"
#include "game/meta/upgrades/upgrades_ui.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_start.h"

namespace MetaStartScreens {

namespace {
bool Ready() {
    auto* start = UIManager::GetModule<HC::Core::UIStart>();
    return HC::Core::User::instance && start && start->gameObject()->activeInHierarchy() &&
           engine::Time::timeSinceLevelLoad() > 0.5;
}

template <typename Flow>
Flow* FlowOf() {
    // Flows are looked up as components beside the UI manager; null before the manager exists.
    return UIManager::instance ? UIManager::instance->GetComponent<Flow>() : nullptr;
}
}  // namespace

bool OpenUpgrades() {
    if (!Ready()) return false;
    if (auto* screen = UIManager::GetModule<UpgradesUI>()) screen->Show();
    return true;
}

bool OpenSkinProgress() {
    if (!Ready()) return false;
    if (auto* flow = FlowOf<SkinProgressFlow>()) flow->Show([] {});
    return true;
}

bool OpenLeagues() {
    if (!Ready()) return false;
    auto* stages = HC::Core::StageManager::instance;
    // Level 1 is used when there is no stage manager.
    if (auto* flow = FlowOf<LeaguesFlow>()) flow->Show(stages ? stages->currentStageID : 1, [] {});
    return true;
}

bool OpenFinish() {
    if (!Ready()) return false;
    auto* user = HC::Core::User::instance;
    // A run is started first, so that the win ends a run in progress.
    user->RunGame();
    user->Win();
    return true;
}

}  // namespace MetaStartScreens
