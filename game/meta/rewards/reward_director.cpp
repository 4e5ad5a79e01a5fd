#include "game/meta/rewards/reward_director.h"

#include "game/core/user.h"
#include "game/meta/rewards/ui_offline_earnings.h"
#include "game/ui/ui_manager.h"

using HC::Core::User;

void RewardDirector::Awake() {
    instance = this;
    User* user = User::instance;
    if (!user) return;
    // The stamp of leaving goes with every save, so whatever way the game is
    // left (a quit, the background, a kill after a finish) the next launch
    // knows when it was.
    user->onApplicationSaved += [] { UIOfflineEarnings::StoreLeavingTime(); };
    engine::Ref<RewardDirector> self(this);
    user->onFirstGameRun += [] { offlinePending_ = true; };
    user->onGameInit += [self] {
        if (self && offlinePending_) self->OfferOfflineEarnings();
    };
}

void RewardDirector::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RewardDirector::OnApplicationPause(bool paused) {
    if (paused) return;
    offlinePending_ = true;
    OfferOfflineEarnings();
}

void RewardDirector::OfferOfflineEarnings() {
    User* user = User::instance;
    if (user && user->gameIsRunning()) return;
    offlinePending_ = false;
    if (auto* offline = UIManager::GetModule<UIOfflineEarnings>()) offline->Initialize();
}
