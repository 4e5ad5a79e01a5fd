/*
 * Keeps the player's rank and XP, loading them in Awake and storing them on each win and whenever
 * the application saves. A finished game leads to OnWin, which works out the gain, lets Add roll
 * it into ranks, stores the result and animates the bar.
 */
#include "game/meta/progress/player_rank.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/saturate.h"
#include "engine/prefs/player_prefs.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"

// Nothing here runs every frame, so the frame need not visit it.
[[maybe_unused]] static const bool kQuietPlayerRank =
    engine::Runtime::DeclareQuiet(typeid(PlayerRank));

using engine::PlayerPrefs;

void PlayerRank::Awake() {
    instance = this;
    rank = PlayerPrefs::GetInt(kRankKey, 1, 1, INT_MAX);
    xp = PlayerPrefs::GetFloat(kXPKey, 0.0f);
    if (!std::isfinite(xp) || xp < 0) xp = 0;
    // A stored value above the rank's need is cut down to it; the next Add then rolls it over.
    xp = std::min(xp, static_cast<float>(UIXP::XPNeeded(rank)));
    auto* user = HC::Core::User::instance;
    if (!user) return;
    engine::Ref<PlayerRank> self(this);
    user->onApplicationSaved += [self] {
        if (PlayerRank* r = self.get()) r->Store();
    };
    user->onGameFinished += [self] {
        PlayerRank* r = self.get();
        auto* stages = HC::Core::StageManager::instance;
        if (r && stages) r->OnWin(stages->currentStageID);
    };
}

void PlayerRank::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PlayerRank::Add(int& rank, float& xp, float gain) {
    xp += std::max(0.0f, gain);
    // If ranks 1 and 2 needed 100 and 150, 90 XP plus 200 would go 290, 190, 40 and end at rank 3.
    while (xp >= static_cast<float>(UIXP::XPNeeded(rank))) {
        xp -= static_cast<float>(UIXP::XPNeeded(rank));
        rank = engine::SaturatingAdd(rank, 1);
    }
}

void PlayerRank::OnWin(int level) {
    const int shownRank = rank;
    const float shownXP = xp;
    lastGain = rules.XPForWin(level);
    Add(rank, xp, lastGain);
    Store();
    if (rankBar) {
        // The bar starts from the values before the win and plays the gain itself, since rank and
        // xp have already moved on.
        rankBar->Initialize(shownXP, shownRank);
        rankBar->SetXP(lastGain, 1.0f);
    }
}

void PlayerRank::Store() const {
    PlayerPrefs::SetInt(kRankKey, rank);
    PlayerPrefs::SetFloat(kXPKey, xp);
}
