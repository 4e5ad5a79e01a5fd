/*
 * Subscribes to the hub's events once, in Awake, so the hub has to exist by then. Each handler
 * looks up the screens, stage manager or camera it needs at the moment of the event and skips
 * those that are absent. The order is initialise, run, then win or lose; a revive leads from a
 * lost run back to a running one through a timed fade. Apart from the instance pointer the manager
 * keeps no state, so what a handler sees is whatever the other singletons hold at that time.
 */
#include "game/core/game_manager.h"

#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "game/camera/camera_manager.h"
#include "game/core/headless.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"
#include "game/core/user_data.h"
#include "game/gameplay/player.h"
#include "game/ui/run_screens.h"
#include "game/ui/settings_screens.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_moneys.h"
#include "game/ui/ui_tutorial.h"

using HC::Core::StageManager;
using HC::Core::User;

namespace {
// The module is fetched on each call rather than stored, so a scene without that screen needs no
// special case.
template <typename T>
void ShowModule() {
    if (T* screen = UIManager::GetModule<T>()) screen->Show();
}
template <typename T>
void HideModule() {
    if (T* screen = UIManager::GetModule<T>()) screen->Hide();
}
}  // namespace

void GameManager::Awake() {
    instance = this;
    User* user = User::instance;
    // The manager is still published as the instance, but without a hub it hears no events.
    if (!user) return;
    user->onGameInit += [this] { OnGameInitialize(); };
    user->onGameRunned += [this] { OnGameRun(); };
    user->onGameFinished += [this] { OnGameWin(); };
    user->onGameFailed += [this] { OnGameLose(); };
    user->onRestart += [this] { OnGameRestart(); };
    user->onRevive += [this] { OnPlayerRevive(); };
}

void GameManager::OnDestroy() {
    // Another manager may have taken the pointer in its own Awake; that one must not be cleared.
    if (instance == this) instance = nullptr;
}

void GameManager::OnGameInitialize() {
    if (auto* s = UIManager::GetModule<UISettings>()) s->InitializeSettings();
    if (auto* r = UIManager::GetModule<UIRateUs>()) r->InitializeRateUs();
    if (auto* h = UIManager::GetModule<UIHome>()) h->InitializeHomeScreen();
    // Written before the money screen is shown further down, so the screen opens with its text in
    // place.
    if (auto* m = UIManager::GetModule<UIMoneys>())
        m->UpdateMoneyText(false, MoneyType::MainCurrency, 0.0f, -1);
    ShowModule<HC::Core::UIGame>();
    ShowModule<HC::Core::UITutorial>();
    if (UIManager::instance) UIManager::instance->FadeOnStart();
    ShowModule<HC::Core::UIStart>();
    if (auto* t = UIManager::GetModule<HC::Core::UITutorial>()) t->DragAnimation();
    ShowModule<UIMoneys>();
    if (auto* settings = HC::Core::Settings::GetSettings(); settings && settings->isDebug)
        ShowModule<HC::Core::UIDebug>();
    // The first argument is one less than the stage ID: ID 1 is passed as 0, ID 5 as 4.
    if (StageManager* stages = StageManager::instance)
        stages->InstantiateStage(stages->currentStageID - 1, 0, stages->allStagesCount(), nullptr);
}

void GameManager::OnGameRun() {
    if (Player::user && UserData::instance) Player::user->nickname = UserData::instance->nickname;
    HideModule<HC::Core::UIStart>();
    HideModule<UIMoneys>();
    HideModule<HC::Core::UIDebug>();
    if (auto* start = UIManager::GetModule<HC::Core::UIStart>(); start && UserData::instance)
        start->SetUsername(UserData::instance->nickname);
    engine::Haptics::Medium();
}

void GameManager::OnGameWin() {
    // Headless nothing draws a won level and no rule reads it any more: what
    // still falls or rolls there (knocked pins and figures, a wall's bricks)
    // is left where it is, and the next level builds a world of its own.
    if (HC::Core::NothingDraws())
        if (auto* world = gameObject()->scene()->FindModule<engine::PhysicsWorld>())
            world->SetSimulated(false);
    engine::Haptics::Medium();
    // The stage is completed before the finish screen opens, so anything that screen reads from
    // the stage manager is the state after the win.
    if (StageManager::instance) StageManager::instance->CompleteStage();
    ShowModule<UIFinish>();
}

void GameManager::OnGameLose() {
    engine::Haptics::Heavy();
    ShowModule<UIFailed>();
    // OnGameRun hid the money screen; a lost run brings it back.
    ShowModule<UIMoneys>();
    if (auto* game = UIManager::GetModule<HC::Core::UIGame>()) game->HideProgressBar();
}

// The revived run goes on by itself once the black fade has cleared: the
// runner got up during the black, past what killed it, and the player steers
// from there without a second start.
void GameManager::OnPlayerRevive() {
    // Checked when the fade ends, not when it begins, since the run may be won, lost or without a
    // hub by then. The callback captures nothing, so it does not depend on this manager still
    // existing.
    auto runOn = [] {
        if (User::instance && !User::instance->gameWinned() && !User::instance->gameFailed())
            User::instance->ResumeGame();
    };
    if (UIManager::instance)
        UIManager::instance->FadeInAndOut(kReviveFade, kReviveHold, runOn);
    else
        engine::Tweens::DelayedCall(kReviveFade * 2.0f + kReviveHold, runOn, false);
    // The delay of 0.35 is just under the fade-in of 0.4, so the camera comes on when the screen
    // is almost black. The running flag is cleared here, well ahead of the ResumeGame call at the
    // end of the fade.
    engine::Tweens::DelayedCall(
        0.35f,
        [] {
            if (CameraManager::instance && CameraManager::instance->userCamera)
                CameraManager::instance->userCamera->SetActive(true);
            if (User::instance) User::instance->SetGameIsRunning(false);
        },
        true);
}
