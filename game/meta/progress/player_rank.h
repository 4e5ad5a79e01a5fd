#pragma once
// The player's rank and the XP inside it, earned by won levels and shown
// filling the rank bar on the finish screen. Stored under "PlayerRank" (int,
// from 1) and "PlayerXP" (float); written at once when a win earns XP, so the
// restart after the finish keeps them even when the bar has not finished.

#include "engine/core/object.h"
#include "game/meta/progress/progression_rules.h"
#include "game/meta/progress/ui_xp.h"

class PlayerRank : public engine::Component {
  public:
    static constexpr const char* kRankKey = "PlayerRank";
    static constexpr const char* kXPKey = "PlayerXP";

    static inline PlayerRank* instance = nullptr;

    ProgressionRules rules = ProgressionRules::Shared();
    // The rank bar of the finish screen.
    UIXP* rankBar = nullptr;
    int rank = 1;
    float xp = 0;
    // What the last win earned.
    float lastGain = 0;

    void Awake() override;
    void OnDestroy() override;

    // Adds XP, rolling over as many ranks as it fills; nothing is lost at a
    // rank's end (the bar drops what one frame overshoots, the store does not).
    static void Add(int& rank, float& xp, float gain);
    // The win of level `level`: earns its XP, stores it and fills the bar.
    void OnWin(int level);
    void Store() const;
};
