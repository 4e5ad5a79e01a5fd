/*
 * Loads the reward settings from a JSON asset into a PrizeTables and gathers a message for each
 * problem found instead of stopping at the first. Read parses the text and passes the sections to
 * the helper functions, which share one Reader for range checks and for reporting where a value
 * went wrong. Shared keeps one loaded copy for the program and logs its problems, while
 * ResetShared discards that copy.
 */
#include "game/meta/rewards/prize_tables.h"

#include <algorithm>
#include <optional>

#include "engine/core/data.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/meta/rewards/weighted_draw.h"
#include "game/meta/tools/tool_catalog.h"

namespace {
using engine::DataNode;

// Collects the problems of one file with their places.
struct Reader {
    // Both members refer to the caller's objects, so a Reader must not outlive them. This is also
    // how its const methods can add to the list.
    const std::string& source;
    std::vector<std::string>& problems;

    void Problem(const DataNode& node, const std::string& what) const {
        problems.push_back(source + node.path() + ": " + what);
    }
    // A missing value takes the fallback silently; a wrong one takes it with a report. Nothing is
    // clamped: 120 where 100 is the most gives the fallback, not 100.
    int Int(const DataNode& node, int fallback, int min, int max) const {
        if (node.isNull()) return fallback;
        if (!node.isInteger() || node.AsInt() < min || node.AsInt() > max) {
            Problem(node, "expected a whole number from " + std::to_string(min) + " to " +
                              std::to_string(max));
            return fallback;
        }
        return node.AsInt();
    }
    float Number(const DataNode& node, float fallback, float min) const {
        if (node.isNull()) return fallback;
        if (!node.isNumber() || node.AsFloat() < min) {
            Problem(node, "expected a number of at least " + std::to_string(min));
            return fallback;
        }
        return node.AsFloat();
    }
    // A weight: a number from 0 to the most entries a draw gives one prize.
    float Weight(const DataNode& node) const {
        // Negative weights are caught before Number, whose fallback of 1 would turn a mistaken -5
        // into an ordinary weight. A missing weight does count as 1.
        if (node.isNumber() && node.AsFloat() < 0) {
            Problem(node, "a weight may not be negative");
            return 0.0f;
        }
        const float w = Number(node, 1.0f, 0.0f);
        // Unlike Int, a value that is too large is cut to the limit, since a big weight still
        // shows what was wanted.
        if (w > WeightedDraw::kMostEntries) {
            Problem(node, "a weight may be at most " + std::to_string(WeightedDraw::kMostEntries));
            return WeightedDraw::kMostEntries;
        }
        return w;
    }
    // Only a wrong shape yields a default vector. Reversed or out-of-bounds ends are reported but
    // returned as written, and a missing range is a problem too.
    engine::Vector2 Range(const DataNode& node, float min, float max) const {
        if (!node.isArray() || node.size() != 2 || !node[0].isNumber() || !node[1].isNumber()) {
            Problem(node, "expected two numbers [low, high]");
            return {};
        }
        engine::Vector2 r(node[0].AsFloat(), node[1].AsFloat());
        if (r.x > r.y) Problem(node, "the low end is above the high end");
        if (r.x < min || r.y > max)
            Problem(node, "expected numbers from " + std::to_string(static_cast<int>(min)) +
                              " to " + std::to_string(static_cast<int>(max)));
        return r;
    }
    // A list that must not be empty.
    bool Need(const DataNode& node, const char* what) const {
        if (node.isArray() && node.size() > 0) return true;
        Problem(node, std::string("expected a list of ") + what + " with at least one entry");
        return false;
    }
};

EveryWins ReadEvery(const Reader& r, const DataNode& node, EveryWins fallback) {
    if (node.isNull()) return fallback;
    return {r.Int(node["everyWins"], fallback.everyWins, 0, 1000)};
}

// There is no fallback schedule here: without any levels the result offers nothing. A bad entry is
// reported and kept as 0, which is below the lowest level accepted.
AtLevels ReadLevels(const Reader& r, const DataNode& node) {
    AtLevels at;
    const DataNode levels = node["levels"];
    for (size_t i = 0; i < levels.size(); ++i)
        at.levels.push_back(r.Int(levels[i], 0, 1, 100000));
    at.thenEvery = r.Int(node["thenEvery"], 0, 0, 1000);
    return at;
}

// Each field passes its present value as the fallback, so settings left out of the file keep their
// defaults.
void ReadSchedule(const Reader& r, const DataNode& node, RewardSchedule& s) {
    s.chestRoomKeys = r.Int(node["chestRoomKeys"], s.chestRoomKeys, 1, 99);
    s.wheel = ReadEvery(r, node["wheel"], s.wheel);
    s.dailyWheelHours = r.Number(node["dailyWheelHours"], s.dailyWheelHours, 0.0f);
    s.lottery = ReadEvery(r, node["lottery"], s.lottery);
    s.roulette = ReadEvery(r, node["roulette"], s.roulette);
    s.moneyGift = ReadLevels(r, node["moneyGift"]);
    s.exposedGift = ReadLevels(r, node["exposedGift"]);
}

void ReadWheel(const Reader& r, const DataNode& node, PrizeTables::Wheel& w) {
    w.spinsCount = r.Int(node["spinsCount"], w.spinsCount, 1, 50);
    w.spinDuration = r.Number(node["spinDuration"], w.spinDuration, 0.5f);
    w.banned = node["banned"].AsString();
    const DataNode list = node["treasures"];
    // Without a usable list the method ends here, and the prizes already in the table stay as they
    // are.
    if (!r.Need(list, "wheel prizes")) return;
    for (size_t i = 0; i < list.size(); ++i) {
        WheelTreasure t;
        t.treasureName = list[i]["treasureName"].AsString();
        if (t.treasureName.empty()) r.Problem(list[i]["treasureName"], "a prize needs a name");
        t.chance = r.Weight(list[i]["chance"]);
        t.angle = r.Range(list[i]["angle"], 0.0f, 360.0f);
        t.count = r.Int(list[i]["count"], 0, 0, 1000000);
        // Added even when a problem was reported, so that positions in `treasures` keep matching
        // those in `list`, which the overlap report relies on.
        w.treasures.push_back(t);
    }
    // Sectors may not overlap, or the wheel could stop on two prizes at once.
    for (size_t i = 0; i < w.treasures.size(); ++i)
        for (size_t j = i + 1; j < w.treasures.size(); ++j)
            if (w.treasures[i].angle.x < w.treasures[j].angle.y &&
                w.treasures[j].angle.x < w.treasures[i].angle.y)
                r.Problem(list[j]["angle"], "overlaps the sector of prize " + std::to_string(i));
}

void ReadRoulette(const Reader& r, const DataNode& node, PrizeTables::Roulette& ro) {
    ro.spinTime = r.Number(node["spinTime"], ro.spinTime, 0.5f);
    ro.spinElements = r.Int(node["spinElements"], ro.spinElements, 1, 500);
    ro.bannedTreasures = node["bannedTreasures"].AsString();
    const DataNode list = node["treasures"];
    if (!r.Need(list, "roulette prizes")) return;
    for (size_t i = 0; i < list.size(); ++i) {
        RouletteTreasure t;
        t.name = list[i]["name"].AsString();
        if (t.name.empty()) r.Problem(list[i]["name"], "a prize needs a name");
        t.description = list[i]["description"].AsString();
        t.chance = r.Weight(list[i]["chance"]);
        // A roulette prize has a low and a high count, where a wheel prize has a single number.
        t.count = r.Range(list[i]["count"], 0.0f, 1000000.0f);
        // The colour is optional: without one the default stays and nothing is reported.
        if (!list[i]["raysColor"].isNull() &&
            !ParseHexColor(list[i]["raysColor"].AsString(), t.raysColor))
            r.Problem(list[i]["raysColor"], "expected a colour like \"#FFAA00\"");
        ro.treasures.push_back(t);
    }
}

void ReadChestRoom(const Reader& r, const DataNode& node, PrizeTables::ChestRoom& c) {
    const DataNode odds = node["bestOdds"];
    if (!odds.isNull()) {
        // Cleared first so that the odds in the file replace the defaults instead of following
        // them. An empty list is reported and leaves no odds.
        c.bestOdds.clear();
        if (r.Need(odds, "odds"))
            for (size_t i = 0; i < odds.size(); ++i)
                c.bestOdds.push_back(r.Int(odds[i], 0, 0, 100));
    }
    c.lastKeyBelowLevel = r.Int(node["lastKeyBelowLevel"], c.lastKeyBelowLevel, 0, 100000);
    c.videoKeySets = r.Int(node["videoKeySets"], c.videoKeySets, 0, 10);
    const DataNode list = node["treasures"];
    if (!r.Need(list, "chest treasures")) return;
    // A treasure without a name becomes "Coins".
    for (size_t i = 0; i < list.size(); ++i)
        c.treasures.push_back(
            {list[i]["treasureName"].AsString("Coins"), r.Int(list[i]["count"], 0, 0, 1000000)});
}

// Entry i of `names` must have been read from entry i of `list`, because the report takes its
// place from there. Unknown names are reported but not removed.
void CheckSkins(const Reader& r, const DataNode& list, const std::vector<std::string>& names,
                const std::vector<std::string>& known, const char* owner) {
    for (size_t i = 0; i < names.size(); ++i)
        if (std::find(known.begin(), known.end(), names[i]) == known.end())
            r.Problem(list[i], "no " + std::string(owner) + " skin named '" + names[i] + "'");
}

// The static is created on the first call and shared by Shared and ResetShared; the optional
// allows it to be emptied again.
std::optional<PrizeTables>& SharedSlot() {
    static std::optional<PrizeTables> shared;
    return shared;
}
}  // namespace

// With levels 3 and 7 and thenEvery 5, the offers come at 3, 7, 12, 17 and so on. The repeat
// counts from the highest level, so the list need not be sorted. Without the test against `last`,
// level 2 would match too, as -5 % 5 is 0.
bool AtLevels::Offers(int level) const {
    if (std::find(levels.begin(), levels.end(), level) != levels.end()) return true;
    if (thenEvery <= 0 || levels.empty()) return false;
    const int last = *std::max_element(levels.begin(), levels.end());
    return level > last && (level - last) % thenEvery == 0;
}

// Always returns a table: if the asset cannot be read or parsed, it holds the defaults and
// `problems` says why. New problems are appended to what the list already contains.
PrizeTables PrizeTables::Read(const std::string& asset, const ToolCatalog& tools,
                              const std::vector<std::string>* shopSkins,
                              std::vector<std::string>& problems) {
    PrizeTables t;
    auto text = engine::Resources::LoadText(asset);
    if (!text) {
        problems.push_back(asset + ": cannot be read");
        return t;
    }
    std::string error;
    auto doc = DataNode::Parse(*text, &error);
    if (!doc || !doc->isObject()) {
        problems.push_back(asset + ": not valid JSON (" + error + ")");
        return t;
    }
    const Reader r{asset, problems};
    ReadSchedule(r, (*doc)["schedule"], t.schedule);
    ReadWheel(r, (*doc)["wheel"], t.wheel);
    ReadRoulette(r, (*doc)["roulette"], t.roulette);
    ReadChestRoom(r, (*doc)["chestRoom"], t.chestRoom);

    const DataNode gift = (*doc)["gift"];
    t.gift.moneyMin = r.Int(gift["moneyMin"], t.gift.moneyMin, 0, 1000000);
    t.gift.moneyMax = r.Int(gift["moneyMax"], t.gift.moneyMax, 0, 1000000);
    // Checked after both are read, so a file that sets only moneyMin is compared with the default
    // maximum. The two values are kept either way.
    if (t.gift.moneyMin > t.gift.moneyMax)
        r.Problem(gift["moneyMax"], "the most a gift holds is below the least");
    const DataNode excluded = gift["excludedToolSkins"];
    if (!excluded.isNull()) {
        // An empty list in the file therefore excludes nothing, while leaving the key out keeps
        // the default exclusions.
        t.gift.excludedToolSkins.clear();
        for (size_t i = 0; i < excluded.size(); ++i)
            t.gift.excludedToolSkins.push_back(excluded[i].AsString());
    }
    // When the key is absent an empty list is checked, since the default names have no place in
    // the file to report.
    CheckSkins(r, excluded,
               excluded.isNull() ? std::vector<std::string>{} : t.gift.excludedToolSkins,
               tools.SkinNames(), "tool");

    const DataNode lottery = (*doc)["lottery"];
    t.lottery.balls = r.Int(lottery["balls"], t.lottery.balls, 1, 6);
    for (size_t i = 0; i < lottery["bans"].size(); ++i)
        t.lottery.bans.push_back(lottery["bans"][i].AsString());
    // Without the shop's names the bans are kept unchecked, which is the case when loading through
    // Shared.
    if (shopSkins) CheckSkins(r, lottery["bans"], t.lottery.bans, *shopSkins, "shop");

    const DataNode offline = (*doc)["offline"];
    // The cap itself may be at most 30 days, or 2,592,000 seconds.
    t.offline.capSeconds = r.Int(offline["capSeconds"], t.offline.capSeconds, 0, 30 * 86400);
    t.offline.minCoins = r.Int(offline["minCoins"], t.offline.minCoins, 0, 1000000);
    t.offline.videoFactor = r.Int(offline["videoFactor"], t.offline.videoFactor, 1, 100);
    t.offline.ratePerMinute = r.Number(offline["ratePerMinute"], t.offline.ratePerMinute, 0.0f);
    return t;
}

// Only the first call, or the first after ResetShared, reads the asset and logs warnings. A faulty
// asset is not read again on each call, because the slot is filled even then.
const PrizeTables& PrizeTables::Shared() {
    auto& shared = SharedSlot();
    if (!shared) {
        std::vector<std::string> problems;
        shared = Read(kAsset, ToolCatalog::Shared(), nullptr, problems);
        for (const std::string& p : problems)
            engine::Log::Warning(p);
    }
    return *shared;
}

// References obtained from Shared before this call must no longer be used, as the table they refer
// to is destroyed.
void PrizeTables::ResetShared() {
    SharedSlot().reset();
}
