#pragma once
// Which reward games follow a won finish: the chest room whenever the keys
// are full, and at most one other game, so a win is never buried under
// screens. The gifts come at their levels; the wheel, the lottery and the
// roulette each after a number of wins since they last showed (a game that
// could not show stays due). The counts are kept under "RewardGameWins" as
// "wheel&N,lottery&N,roulette&N", read back entry by entry.

#include <string>

#include "game/meta/rewards/prize_tables.h"

enum class RewardGame { None, MoneyGift, ExposedGift, Lottery, Wheel, Roulette };

struct RewardCounters {
    int wheel = 0;
    int lottery = 0;
    int roulette = 0;
};

// What can show after this win.
struct RewardChances {
    bool chestRoom = false;
    bool exposedGift = false;
    bool lottery = false;
    bool wheel = false;
    bool roulette = false;
};

struct RewardOffer {
    bool chestRoom = false;
    RewardGame game = RewardGame::None;
};

namespace RewardPlan {

inline constexpr const char* kCountersKey = "RewardGameWins";

// Counts the win and picks what shows after it; the picked game's count
// starts again.
RewardOffer AfterWin(const RewardSchedule& schedule, int level, RewardCounters& counters,
                     const RewardChances& chances);

std::string Encode(const RewardCounters& counters);
// Unknown names, counts that are no whole number from 0 up, and pieces
// without "&" are left out and logged.
RewardCounters Decode(const std::string& text);
RewardCounters Load();
void Store(const RewardCounters& counters);

}  // namespace RewardPlan
