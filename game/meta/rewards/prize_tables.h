#pragma once
// The reward games' prizes and when the games are offered (assets/prizes.json,
// described in docs/rewards.md). Everything is checked as it is read: a
// negative weight, an empty list where one is needed, a range the wrong way
// round, and a skin name that neither the tools nor the shop know.

#include <string>
#include <vector>

#include "engine/core/math.h"

class ToolCatalog;

// A game offered after a number of won levels since it was last shown.
struct EveryWins {
    int everyWins = 0;  // 0: never
};

// A game offered at listed levels, then every few levels after the last one.
struct AtLevels {
    std::vector<int> levels;
    int thenEvery = 0;  // 0: only the listed levels
    bool Offers(int level) const;
};

struct RewardSchedule {
    int chestRoomKeys = 3;
    EveryWins wheel{4};
    float dailyWheelHours = 24.0f;
    EveryWins lottery{6};
    EveryWins roulette{5};
    AtLevels moneyGift;
    AtLevels exposedGift;
};

struct WheelTreasure {
    // The prize kind: contains "Gold" (money), contains "Ruby" (gems), or
    // equals "Character" (a shop skin) or "Board" (a tool skin).
    std::string treasureName;
    float chance = 1.0f;
    // The lowest and highest final wheel angle of the prize's sector.
    engine::Vector2 angle;
    int count = 0;
};

struct RouletteTreasure {
    std::string name;
    std::string description;
    float chance = 1.0f;
    // The amount: from x up to, not including, y (whole numbers).
    engine::Vector2 count;
    engine::Color raysColor = engine::Color::white();
};

struct ChestTreasure {
    std::string treasureName;
    int count = 0;
};

struct PrizeTables {
    static constexpr const char* kAsset = "prizes.json";

    RewardSchedule schedule;
    struct Wheel {
        int spinsCount = 5;
        float spinDuration = 4.5f;
        std::string banned;
        std::vector<WheelTreasure> treasures;
    } wheel;
    struct Roulette {
        float spinTime = 4.5f;
        int spinElements = 30;
        std::string bannedTreasures;
        std::vector<RouletteTreasure> treasures;
    } roulette;
    struct ChestRoom {
        // Per set of keys: the chance in percent that a chest holds the best treasure.
        std::vector<int> bestOdds{11, 51, 100};
        // The last key of the first set always finds it below this level.
        int lastKeyBelowLevel = 5;
        int videoKeySets = 2;
        std::vector<ChestTreasure> treasures;
    } chestRoom;
    struct Gift {
        int moneyMin = 300;
        int moneyMax = 449;
        std::vector<std::string> excludedToolSkins{"Piggy", "Panda", "Froggy"};
    } gift;
    struct Lottery {
        int balls = 6;
        std::vector<std::string> bans;
    } lottery;
    struct Offline {
        int capSeconds = 10800;
        int minCoins = 10;
        int videoFactor = 3;
        // Used where no upgrade gives the rate.
        float ratePerMinute = 2.0f;
    } offline;

    // Reads the tables; problems are appended as "<file><place>: <what>".
    // Skin names are checked against the tools, and against the shop's
    // names when they are given.
    static PrizeTables Read(const std::string& asset, const ToolCatalog& tools,
                            const std::vector<std::string>* shopSkins,
                            std::vector<std::string>& problems);
    // The shipped tables, read once per process (problems logged as warnings).
    static const PrizeTables& Shared();
    static void ResetShared();
};
