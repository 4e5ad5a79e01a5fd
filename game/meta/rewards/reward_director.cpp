/*
 * Decides when the reward screens appear and feeds them into the after-win sequence. Awake hooks
 * the director to the User events; a finished run makes PlanAfterWin store one offer in offer_,
 * and the entries that Start registers read that offer when the sequence asks whether they apply.
 * The plan therefore has to exist before the sequence asks. The offline offer goes through a
 * static flag, raised on a first run or a return to the app and lowered once the offer is made
 * outside a run. The daily wheel stands apart: a stored timestamp, not the plan, makes it due.
 */
#include "game/meta/rewards/reward_director.h"

#include "engine/prefs/player_prefs.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"
#include "game/meta/after_win.h"
#include "game/meta/rewards/offline_earnings.h"
#include "game/meta/rewards/prize_tables.h"
#include "game/meta/rewards/ui_chest_room.h"
#include "game/meta/rewards/ui_fortune_wheel.h"
#include "game/meta/rewards/ui_gift.h"
#include "game/meta/rewards/ui_lottery.h"
#include "game/meta/rewards/ui_offline_earnings.h"
#include "game/meta/rewards/ui_roulette.h"
#include "game/track/extensions.h"
#include "game/ui/ui_manager.h"

using engine::PlayerPrefs;
using HC::Core::User;
using HC::Core::Utilities;

namespace {
// Looks the screen up at the moment of use instead of keeping a pointer. The result can be null,
// so callers treat a missing screen as a game that cannot show.
template <typename T>
T* Module() {
    return UIManager::GetModule<T>();
}
}  // namespace

void RewardDirector::Awake() {
    instance = this;
    User* user = User::instance;
    if (!user) return;
    // The stamp of leaving goes with every save, so whatever way the game is
    // left (a quit, the background, a kill after a finish) the next launch
    // knows when it was.
    user->onApplicationSaved += [] { UIOfflineEarnings::StoreLeavingTime(); };
    // The callbacks are not taken off User in OnDestroy, so those that use the director hold this
    // handle and test it first.
    engine::Ref<RewardDirector> self(this);
    // Just marks the offer as due; the onGameInit handler below makes it.
    user->onFirstGameRun += [] { offlinePending_ = true; };
    user->onGameInit += [self] {
        if (!self) return;
        if (offlinePending_) self->OfferOfflineEarnings();
        self->RefreshDailyWheel();
    };
    user->onGameRunned += [self] {
        if (self && self->dailyWheelControl) self->dailyWheelControl->SetActive(false);
    };
    user->onGameFinished += [self] {
        if (self) self->PlanAfterWin();
    };
}

void RewardDirector::Start() {
    JoinAfterWin();
}

// Another director may have taken over the pointer in its own Awake, so it is cleared only while
// it still points here.
void RewardDirector::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RewardDirector::OnApplicationPause(bool paused) {
    if (paused) return;
    // Raised before the attempt: if a run is on, OfferOfflineEarnings returns early, the flag
    // stays up and the next onGameInit makes the offer.
    offlinePending_ = true;
    OfferOfflineEarnings();
}

void RewardDirector::OfferOfflineEarnings() {
    User* user = User::instance;
    if (user && user->gameIsRunning()) return;
    offlinePending_ = false;
    if (auto* offline = Module<UIOfflineEarnings>()) offline->Initialize();
}

// Gathers what could show now, then lets RewardPlan choose. A missing screen counts as unable to
// show, so its game is not picked and its count is not reset. The money gift has no chance to fill
// in, as its level alone decides it. Without a stage manager the level is taken as 1.
void RewardDirector::PlanAfterWin() {
    auto* stages = HC::Core::StageManager::instance;
    const int level = stages ? stages->currentStageID : 1;
    const PrizeTables& tables = PrizeTables::Shared();
    RewardChances chances;
    chances.chestRoom = UIChestRoom::KeysReady(tables.schedule.chestRoomKeys);
    auto* wheel = Module<UIFortuneWheel>();
    chances.wheel = wheel && wheel->CanOpen();
    auto* lottery = Module<UILottery>();
    chances.lottery = lottery && lottery->CanOpen();
    auto* roulette = Module<UIRoulette>();
    chances.roulette = roulette && roulette->CanOpen();
    auto* exposed = Module<UIExposedGift>();
    chances.exposedGift = exposed && exposed->IsAvailable();
    RewardCounters counters = RewardPlan::Load();
    offer_ = RewardPlan::AfterWin(tables.schedule, level, counters, chances);
    // AfterWin changes the counters in place, adding this win and resetting the picked game, so
    // they are stored after it and not before.
    RewardPlan::Store(counters);
}

// Registers one entry per screen: a condition read from offer_ and an opener that receives `done`.
// The close callback is set before the screen opens, so a screen that closes at once still moves
// the sequence on.
void RewardDirector::JoinAfterWin() {
    AfterWinSequence* sequence = AfterWinSequence::instance;
    if (!sequence) return;
    engine::Ref<RewardDirector> self(this);
    // The condition also checks that the room exists, which is why the opener uses it without a
    // check of its own.
    sequence->Add({AfterWinSequence::ChestRoom, "chest room",
                   [self] { return self && self->offer_.chestRoom && Module<UIChestRoom>(); },
                   [](std::function<void()> done) {
                       auto* room = Module<UIChestRoom>();
                       room->onChestRoomClose = std::move(done);
                       room->OpenChestRoom();
                   }});
    // Each game calls `done` when it closes; one that cannot open moves on at once.
    auto offered = [self](RewardGame game) {
        return [self, game] { return self && self->Offered(game); };
    };
    sequence->Add({AfterWinSequence::FortuneWheel, "fortune wheel", offered(RewardGame::Wheel),
                   [](std::function<void()> done) {
                       auto* wheel = Module<UIFortuneWheel>();
                       if (!wheel) return done();
                       // `done` is copied, not moved, because it is needed again when the wheel
                       // refuses to open. The callback is cleared in that case, or a later daily
                       // spin on the same screen would call this finished step again.
                       wheel->onClose = done;
                       if (!wheel->OpenWheel()) {
                           wheel->onClose = nullptr;
                           done();
                       }
                   }});
    sequence->Add({AfterWinSequence::Roulette, "roulette", offered(RewardGame::Roulette),
                   [](std::function<void()> done) {
                       auto* roulette = Module<UIRoulette>();
                       if (!roulette) return done();
                       // Copied and cleared on refusal for the same reason as the wheel's
                       // callback.
                       roulette->onClose = done;
                       if (!roulette->Open()) {
                           roulette->onClose = nullptr;
                           done();
                       }
                   }});
    sequence->Add({AfterWinSequence::Lottery, "lottery", offered(RewardGame::Lottery),
                   [](std::function<void()> done) {
                       auto* lottery = Module<UILottery>();
                       if (!lottery) return done();
                       // RunLottery reports no refusal here, so `done` can be moved: closing the
                       // lottery is what continues the sequence.
                       lottery->onLotteryClose = std::move(done);
                       lottery->RunLottery();
                   }});
    // Both gifts share the Gifts place, but offer_.game holds a single value, so at most one of
    // the two conditions is true.
    sequence->Add({AfterWinSequence::Gifts, "money gift", offered(RewardGame::MoneyGift),
                   [](std::function<void()> done) {
                       auto* gift = Module<UIGift>();
                       if (!gift) return done();
                       gift->onGiftClose = std::move(done);
                       gift->Open();
                   }});
    sequence->Add({AfterWinSequence::Gifts, "exposed gift", offered(RewardGame::ExposedGift),
                   [](std::function<void()> done) {
                       auto* gift = Module<UIExposedGift>();
                       if (!gift) return done();
                       gift->onGiftClose = std::move(done);
                       gift->Open();
                   }});
}

// With 24 hours the wait is 86400 seconds: a stamp 90000 seconds old gives a spin, one 3600
// seconds old does not. If SecondsAway gives no value, a stamp 7200 seconds ahead still waits,
// while one 100000 seconds ahead counts as no stamp.
bool RewardDirector::DailyWheelReady() {
    const std::string stored = PlayerPrefs::GetString(kDailyWheelKey, "");
    const double day = PrizeTables::Shared().schedule.dailyWheelHours * 3600.0;
    const double now = Utilities::GetTimestamp();
    if (const auto since = OfflineEarnings::SecondsAway(stored, now)) return *since >= day;
    // No stamp, or one that is no time: the day's spin is there. A clock put
    // back waits until it passes the stamp again, unless the stamp is more
    // than a day ahead, which no clock change explains.
    const auto stamp = Utilities::ParseTimestamp(stored);
    return !stamp || *stamp > now + day;
}

void RewardDirector::OpenDailyWheel() {
    auto* wheel = Module<UIFortuneWheel>();
    User* user = User::instance;
    if (!wheel || !DailyWheelReady() || (user && user->gameIsRunning())) return RefreshDailyWheel();
    if (!wheel->OpenWheelNotInstant()) return RefreshDailyWheel();
    // Stamped after the wheel has really opened, so a refused opening does not use up the day's
    // spin. The save follows at once, so the spent spin does not depend on a later save.
    PlayerPrefs::SetString(kDailyWheelKey, Utilities::TimestampToString(Utilities::GetTimestamp()));
    PlayerPrefs::Save();
    RefreshDailyWheel();
}

void RewardDirector::RefreshDailyWheel() {
    if (!dailyWheelControl) return;
    auto* wheel = Module<UIFortuneWheel>();
    dailyWheelControl->SetActive(DailyWheelReady() && wheel && wheel->CanOpen());
}
