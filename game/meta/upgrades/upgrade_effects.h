#pragma once
// What the upgrades do in play, from their stored levels when a run starts:
// the first ("Head Start") gives the runner calories to start with, the
// second ("Coin Value") raises what each coin picked up pays. The third
// ("Offline Earnings") adds its value to the money a minute away pays.

#include <vector>

#include "engine/core/object.h"
#include "game/meta/upgrades/upgrade.h"

class UpgradeEffects : public engine::Component {
  public:
    static constexpr int kStartCalories = 0;
    static constexpr int kCoinValue = 1;
    static constexpr int kOfflineEarnings = 2;

    std::vector<Upgrade> upgrades = SharedUpgrades();

    void Awake() override;
    // The value of an upgrade at its stored level (0 for a missing one).
    float Value(int index) const;
    void OnRunStarted();

  private:
    int baseMoneyCount_ = -1;
};
