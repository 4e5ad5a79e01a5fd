/*
 * Gets an unattended player past the reward screens by tapping their controls through the callback
 * it is given. Step is meant to be called again and again: it finds an open screen, hands it to
 * that screen's helper and returns true while the game should wait. A helper taps at most one
 * control per call and leaves the rest to later calls, so none of them blocks. Video presses are
 * counted in one shared map, which is emptied when no reward screen is open, and a timer in Step
 * closes screens that stay up too long.
 */
#include "reward_autoplay.h"

#include <cstdio>
#include <map>

#include "engine/core/data.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "game/core/user_data.h"
#include "game/meta/rewards/reward_director.h"
#include "game/meta/rewards/reward_skins.h"
#include "game/meta/rewards/ui_chest_room.h"
#include "game/meta/rewards/ui_fortune_wheel.h"
#include "game/meta/rewards/ui_gift.h"
#include "game/meta/rewards/ui_lottery.h"
#include "game/meta/rewards/ui_offline_earnings.h"
#include "game/meta/rewards/ui_roulette.h"
#include "game/meta/tools/ui_tools.h"
#include "game/ui/run_widgets/ui_perfect_button.h"
#include "game/ui/ui_manager.h"
#include "screen_controls.h"

namespace RewardAutoplay {

namespace {
constexpr int kBreakAfterRuns = 10;
constexpr double kBreakSeconds = 2 * 3600.0;

// Null stands for a missing module as well as a hidden one, so callers need a single test.
template <typename T>
T* Open() {
    T* screen = UIManager::GetModule<T>();
    return screen && screen->gameObject()->activeInHierarchy() ? screen : nullptr;
}

// Presses a control when a finger can reach it; true when it did.
bool Press(const engine::Component* control, const Tap& tap) {
    if (!control || !control->gameObject()->activeInHierarchy()) return false;
    // SpotOf gives nothing while the control is covered or faded, so no tap lands on whatever lies
    // over it and a later call can try again.
    if (auto at = ScreenControls::SpotOf(control)) {
        tap(*at);
        return true;
    }
    return false;
}

const engine::Component* ButtonOf(const UIPerfectButton* b) {
    return b ? static_cast<const engine::Component*>(b->button) : nullptr;
}

const engine::Component* ButtonOf(const engine::Text* t) {
    return t ? t->GetComponent<engine::Button>() : nullptr;
}

// Videos asked for at one offer (a control in a state); a player whose video
// does not come tries once more, then takes the other way out.
std::map<std::pair<const void*, int>, int>& VideoTries() {
    static std::map<std::pair<const void*, int>, int> tries;
    return tries;
}

// Presses the video control, or `otherwise` once two videos did not come.
bool PressVideo(const engine::Component* video, int state, const engine::Component* otherwise,
                const Tap& tap) {
    // A pair not seen before starts at 0. The first two presses go to the video and raise the
    // count to 2; the next call falls through to `otherwise`. A video control that cannot be
    // reached is not counted and falls through as well.
    int& tries = VideoTries()[{video, state}];
    if (tries < 2 && Press(video, tap)) {
        ++tries;
        return true;
    }
    return Press(otherwise, tap);
}

bool ChestRoom(UIChestRoom& room, const Tap& tap) {
    if (room.ready && room.collectedKeys > 0) {
        // Takes the first chest not yet done, one per call. The result is true even when the tap
        // could not be made, because the open room still holds the game.
        for (UIChest* chest : room.chests)
            if (!chest->isDone) return Press(chest, tap) || true;
        return true;
    }
    // The attempt number serves as the state, so each round of keys gets its own two video tries.
    if (room.collectedKeys == 0 && room.attempt < room.videoKeySets)
        PressVideo(ButtonOf(room.GetKeyAD), room.attempt, ButtonOf(room.noThanksText), tap);
    else
        Press(ButtonOf(room.noThanksText), tap);
    return true;
}

bool Wheel(UIFortuneWheel& wheel, const Tap& tap) {
    if (wheel.spinning()) return true;
    if (Press(ButtonOf(wheel.freeSpinButton), tap)) return true;
    // Keyed by the completed spins, so the count of tries begins again at 0 after a spin.
    PressVideo(ButtonOf(wheel.spinButton), wheel.spinsComplete, ButtonOf(wheel.noThanksButton),
               tap);
    return true;
}

bool Roulette(UIRoulette& roulette, const Tap& tap) {
    if (roulette.claimable()) {
        engine::RectTransform* claim = roulette.treasureElements[3];
        Press(claim ? claim->GetComponent<engine::Button>() : nullptr, tap);
        return true;
    }
    Press(roulette.tapButton, tap);
    return true;
}

// Works for either gift screen, since both have `opening`, `adButton` and `noThanks`. While the
// gift is opening it taps nothing and just waits.
template <typename GiftScreen>
bool Gift(GiftScreen& gift, const Tap& tap) {
    if (!gift.opening()) PressVideo(ButtonOf(gift.adButton), 0, ButtonOf(gift.noThanks), tap);
    return true;
}
}  // namespace

static bool AnyOpen() {
    return Open<UIOfflineEarnings>() || Open<UIChestRoom>() || Open<UIFortuneWheel>() ||
           Open<UIRoulette>() || Open<UILottery>() || Open<UIGift>() || Open<UIExposedGift>() ||
           Open<UITools>();
}

// A reward screen the player could not get through in this long is closed,
// so an unattended run never stalls on one.
constexpr double kGiveUpSeconds = 90.0;

static void GiveUp() {
    std::fprintf(stderr, "autoplay: a reward screen held the game for %.0f s; closing it\n",
                 kGiveUpSeconds);
    if (auto* s = Open<UIOfflineEarnings>()) s->Give(false);
    if (auto* s = Open<UIChestRoom>()) s->CloseChestRoom();
    if (auto* s = Open<UIFortuneWheel>()) s->CloseWheel();
    if (auto* s = Open<UIRoulette>()) s->GiveTreasure();
    if (auto* s = Open<UILottery>()) s->Close();
    if (auto* s = Open<UIExposedGift>()) s->Hide();
    if (auto* s = Open<UIGift>()) s->Hide();
    if (auto* s = Open<UITools>()) s->Hide();
}

bool Step(const Tap& tap) {
    static double openSince = -1.0;
    const double now = engine::Time::unscaledTime();
    if (!AnyOpen()) {
        openSince = -1.0;
        VideoTries().clear();
        return false;
    }
    // The time runs over an unbroken stretch of open screens, not per screen: one that follows
    // another without a gap shares its 90 seconds.
    if (openSince < 0.0) openSince = now;
    if (now - openSince > kGiveUpSeconds) {
        // Starting the count again leaves the screens time to go away before GiveUp is called a
        // second time.
        openSince = now;
        GiveUp();
        return true;
    }
    // Looking for controls lays the screen out and casts rays through it: a
    // few times a second is as quick as a player and much cheaper.
    static long frame = 0;
    // At 60 frames a second this looks ten times. The skipped frames still return true, or the
    // player would carry on behind the screen.
    if (++frame % 6 != 0) return true;
    if (auto* offline = Open<UIOfflineEarnings>()) {
        // After two videos that did not come, the plain claim (a button the
        // screen keeps no field for).
        const engine::Component* video = ButtonOf(offline->videoButton);
        // With no other control to press, PressVideo returns false both for a video out of reach
        // and for one tried twice. The count tells them apart, so the plain claim waits for the
        // second try.
        if (offline->offerOpen() && !PressVideo(video, 0, nullptr, tap) &&
            VideoTries()[{video, 0}] >= 2)
            offline->Give(false);
        return true;
    }
    if (auto* room = Open<UIChestRoom>()) return ChestRoom(*room, tap);
    if (auto* wheel = Open<UIFortuneWheel>()) return Wheel(*wheel, tap);
    if (auto* roulette = Open<UIRoulette>()) return Roulette(*roulette, tap);
    if (auto* lottery = Open<UILottery>()) {
        if (!lottery->drawing())
            PressVideo(ButtonOf(lottery->adButton), 0, ButtonOf(lottery->noThanks), tap);
        return true;
    }
    if (auto* gift = Open<UIExposedGift>()) return Gift(*gift, tap);
    if (auto* gift = Open<UIGift>()) return Gift(*gift, tap);
    // Nothing is tapped here: the game is held until the screen goes away or the time limit closes
    // it.
    if (Open<UITools>()) return true;
    return false;
}

bool DailySpin(const Tap& tap) {
    RewardDirector* director = RewardDirector::instance;
    if (!director || !director->dailyWheelControl ||
        !director->dailyWheelControl->activeInHierarchy() || !RewardDirector::DailyWheelReady())
        return false;
    return Press(director->dailyWheelControl->GetComponent<engine::Button>(), tap);
}

void MaybeTakeBreak(int runsDone) {
    static bool taken = false;
    // Nine runs are too few and ten are enough. Without a simulated wall clock there is nothing to
    // advance, so the break is skipped.
    if (taken || runsDone < kBreakAfterRuns || !engine::Time::wallClockSimulated()) return;
    taken = true;
    // The clock must move between the pause and the resume, so that the game finds the two hours
    // gone when it comes back.
    engine::Runtime::SendApplicationPause(true);
    engine::Time::AdvanceWallClock(kBreakSeconds);
    engine::Runtime::SendApplicationPause(false);
}

void AddSummary(engine::JsonLine& line) {
    // The skins are counted by an object that may not exist, in which case 0 is reported; the
    // screens' totals are static and need no open screen.
    UITools* tools = RewardSkins::Tools();
    line.Add("chest_rooms", UIChestRoom::roomsTotal)
        .Add("wheel_spins", UIFortuneWheel::spinsTotal)
        .Add("lotteries", UILottery::drawsTotal)
        .Add("roulettes", UIRoulette::claimsTotal)
        .Add("gifts", UIGift::openedTotal)
        .Add("tool_skins", tools ? tools->WonSkins() : 0)
        .Add("offline_paid", static_cast<long>(UIOfflineEarnings::paidTotal))
        .Add("earned", static_cast<long>(UserData::earnedMoneys))
        .Add("spent", static_cast<long>(UserData::spentMoneys));
}

}  // namespace RewardAutoplay
