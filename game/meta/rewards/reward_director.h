#pragma once
// When the reward games show (docs/rewards.md): the offline earnings at a
// launch and on coming back from the background; after a won finish the
// chest room when the keys are full, then at most one of the gifts, the
// lottery, the fortune wheel and the roulette, as the schedule in
// assets/prizes.json says (they join the screens after a win); the wheel
// once a day from the start screen. It also stamps the time of leaving on
// every save of the hub.

#include <string>

#include "engine/core/object.h"
#include "game/meta/rewards/reward_plan.h"

class RewardDirector : public engine::Component {
  public:
    static inline RewardDirector* instance = nullptr;
    static constexpr const char* kDailyWheelKey = "DailyWheelTime";

    // The start screen's control of the daily wheel, shown while a spin is due.
    engine::GameObject* dailyWheelControl = nullptr;

    void Awake() override;
    // Joins the screens after a win once every component has woken.
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // The offline offer, when there is one to make and no run is on.
    void OfferOfflineEarnings();
    // Plans what follows this win.
    void PlanAfterWin();
    const RewardOffer& offer() const { return offer_; }

    // A free spin of the wheel is due today (none yet, or the last one a
    // day ago; a stamp that is no time, or in the future, counts as none).
    static bool DailyWheelReady();
    // Opens the wheel for its free spin and stamps the day.
    void OpenDailyWheel();
    void RefreshDailyWheel();

  private:
    void JoinAfterWin();
    bool Offered(RewardGame game) const { return offer_.game == game; }

    RewardOffer offer_;
    // An offer that came due while a run was on waits for the next scene.
    static inline bool offlinePending_ = false;
};
