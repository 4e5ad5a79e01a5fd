/*
 * Picks what follows a win and keeps the win counts between sessions. AfterWin adds the win to the
 * three counts, tries the gifts by level, then compares the wheel, lottery and roulette by how
 * overdue they are. Load and Store carry the counts through PlayerPrefs as text, and the caller
 * must store them after AfterWin, which edits them in place.
 */
#include "game/meta/rewards/reward_plan.h"

#include <algorithm>

#include "engine/prefs/player_prefs.h"
#include "game/meta/stored_list.h"

namespace RewardPlan {

namespace {
// Points at the live counter, so the winner's count can be reset through it.
struct Due {
    RewardGame game;
    int* count;
    int every;
    bool can;
};

// Counts far beyond any schedule mean nothing more; they stop there.
constexpr int kMostWins = 100000;
}  // namespace

RewardOffer AfterWin(const RewardSchedule& schedule, int level, RewardCounters& counters,
                     const RewardChances& chances) {
    // Counted before the gifts are tried, so a win that brings a gift still moves the three games
    // closer.
    for (int* c : {&counters.wheel, &counters.lottery, &counters.roulette})
        *c = std::min(*c + 1, kMostWins);
    RewardOffer offer;
    offer.chestRoom = chances.chestRoom;
    if (schedule.moneyGift.Offers(level)) {
        offer.game = RewardGame::MoneyGift;
        return offer;
    }
    if (schedule.exposedGift.Offers(level) && chances.exposedGift) {
        offer.game = RewardGame::ExposedGift;
        return offer;
    }
    // The most overdue game that can show; on a tie the earlier in this list.
    const Due due[] = {
        {RewardGame::Lottery, &counters.lottery, schedule.lottery.everyWins, chances.lottery},
        {RewardGame::Wheel, &counters.wheel, schedule.wheel.everyWins, chances.wheel},
        {RewardGame::Roulette, &counters.roulette, schedule.roulette.everyWins, chances.roulette}};
    const Due* best = nullptr;
    for (const Due& d : due) {
        if (d.every <= 0 || !d.can || *d.count < d.every) continue;
        // Compares count / every by cross-multiplying, which avoids fractions. Lottery at 7 of 6
        // against wheel at 5 of 4 gives 5 * 6 = 30 > 7 * 4 = 28, so the wheel wins.
        if (!best || *d.count * best->every > *best->count * d.every) best = &d;
    }
    if (best) {
        offer.game = best->game;
        *best->count = 0;
    }
    return offer;
}

std::string Encode(const RewardCounters& c) {
    return "wheel&" + std::to_string(c.wheel) + ",lottery&" + std::to_string(c.lottery) +
           ",roulette&" + std::to_string(c.roulette);
}

// Starts from zeros, so a missing or rejected entry leaves that game at 0; a repeated name keeps
// its last valid count.
RewardCounters Decode(const std::string& text) {
    RewardCounters c;
    StoredList::Ignored ignored(kCountersKey);
    for (const std::string& piece : StoredList::Split(text, ',')) {
        if (piece.empty()) continue;
        const std::vector<std::string> parts = StoredList::Split(piece, '&');
        const auto count = parts.size() == 2 ? StoredList::ParseCount(parts[1]) : std::nullopt;
        if (!count) {
            ignored.Add(piece, "not a name & a whole number");
            continue;
        }
        const int value = std::min(*count, kMostWins);
        if (parts[0] == "wheel")
            c.wheel = value;
        else if (parts[0] == "lottery")
            c.lottery = value;
        else if (parts[0] == "roulette")
            c.roulette = value;
        else
            ignored.Add(piece, "no such game");
    }
    return c;
}

RewardCounters Load() {
    return Decode(engine::PlayerPrefs::GetString(kCountersKey, ""));
}

void Store(const RewardCounters& counters) {
    engine::PlayerPrefs::SetString(kCountersKey, Encode(counters));
}

}  // namespace RewardPlan
