#pragma once
// When the reward games show (docs/rewards.md): the offline earnings at a
// launch and on coming back from the background; after a won finish the
// chest room when the keys are full, then at most one of the gifts, the
// lottery, the fortune wheel and the roulette, as the schedule in
// assets/prizes.json says; the daily wheel from the start screen. It also
// writes the stamp of leaving on every save of the hub.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"

class RewardDirector : public engine::Component {
  public:
    static inline RewardDirector* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // The offline offer, when there is one to make and no run is on.
    void OfferOfflineEarnings();

  private:
    // An offer that came due while a run was on waits for the next scene.
    static inline bool offlinePending_ = false;
};
