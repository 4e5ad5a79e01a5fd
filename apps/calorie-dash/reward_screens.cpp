/*
 * Opens one chosen reward screen as soon as the game can show it. Each opener asks GameReady first
 * and passes on its false, which has the caller ask again. After that it returns true even when
 * the screen's module is missing, so the asking ends either way.
 */
#include "reward_screens.h"

#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "game/core/user.h"
#include "game/meta/rewards/ui_chest_room.h"
#include "game/meta/rewards/ui_fortune_wheel.h"
#include "game/meta/rewards/ui_gift.h"
#include "game/meta/rewards/ui_lottery.h"
#include "game/meta/rewards/ui_offline_earnings.h"
#include "game/meta/rewards/ui_roulette.h"
#include "game/meta/tools/ui_tools.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_start.h"

namespace RewardScreens {

namespace {
bool GameReady() {
    auto* start = UIManager::GetModule<HC::Core::UIStart>();
    return HC::Core::User::instance && start && start->gameObject()->activeInHierarchy() &&
           engine::Time::timeSinceLevelLoad() > 0.5;
}
}  // namespace

bool Wheel() {
    if (!GameReady()) return false;
    if (auto* wheel = UIManager::GetModule<UIFortuneWheel>()) wheel->OpenWheel();
    return true;
}

bool Chests() {
    if (!GameReady()) return false;
    if (auto* room = UIManager::GetModule<UIChestRoom>()) room->OpenChestRoom();
    return true;
}

bool Lottery() {
    if (!GameReady()) return false;
    if (auto* lottery = UIManager::GetModule<UILottery>()) lottery->RunLottery();
    return true;
}

bool Roulette() {
    if (!GameReady()) return false;
    if (auto* roulette = UIManager::GetModule<UIRoulette>()) roulette->Open();
    return true;
}

bool Gift() {
    if (!GameReady()) return false;
    if (auto* gift = UIManager::GetModule<UIGift>()) gift->Open();
    return true;
}

bool ExposedGift() {
    if (!GameReady()) return false;
    if (auto* gift = UIManager::GetModule<UIExposedGift>()) gift->Open();
    return true;
}

bool Tools() {
    if (!GameReady()) return false;
    if (auto* tools = UIManager::GetModule<UITools>()) tools->Show();
    return true;
}

bool Offline() {
    if (!GameReady()) return false;
    // An offer that is already open is left alone, so a second request does not start it over.
    if (auto* offline = UIManager::GetModule<UIOfflineEarnings>(); offline && !offline->offerOpen())
        offline->OfflineEarnings(240);
    return true;
}

}  // namespace RewardScreens
