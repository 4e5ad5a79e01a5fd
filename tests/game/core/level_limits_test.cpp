// Levels a hostile or careless designer could write: each is refused with a
// message that names the place and the reason, quickly, instead of hanging,
// overflowing or building itself forever.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/track/level_file.h"

namespace {

// Wraps a sections array in an otherwise valid level. The extra text lands between the runner and
// the sections, so it must bring its own trailing comma.
std::string Level(const std::string& sections, const std::string& extra = "") {
    return R"({"finishType": "Weight", "runner": {"template": "Runner", "distance": 2},)" + extra +
           R"( "sections": )" + sections + "}";
}

// Builds a sections array of the given length. The first section has two points and ends at z =
// 10; each later one adds a single point 1 m further on, so section 1 ends at z = 11. With a count
// of 1 the loop adds nothing.
std::string ManySections(int count, const std::string& object) {
    std::string s = R"([{"type": "Default", "points": [[0, 0, 0], [0, 0, 10]], "objects": [)";
    // An empty object text means no objects at all; otherwise the same record is repeated 5000
    // times in the first section.
    for (int i = 0; i < (object.empty() ? 0 : 5000); ++i)
        s += (i ? "," : "") + object;
    s += "]}";
    for (int i = 1; i < count; ++i)
        s += R"(, {"type": "Default", "points": [[0, 0, )" + std::to_string(10 + i) + "]]}";
    return s + "]";
}

// One refused input: the name becomes the test's name, the text is the whole level file.
struct Hostile {
    const char* name;
    std::string text;
    const char* problem;  // a fragment of the message
};

// GoogleTest finds this overload through the namespace of the type and prints the short name, not
// a level text that can hold thousands of records.
void PrintTo(const Hostile& h, std::ostream* out) {
    *out << h.name;
}

// A valid straight road of 40 m, for the rows whose problem lies elsewhere. It has to stand above
// the table, because objects in one source file are initialised in order and the table's rows read
// it.
const std::string kRoad = R"([{"type": "Default", "points": [[0, 0, 0], [0, 0, 40]]}])";

// Each row breaks one limit. Some numbers sit just past a type: 1e400 is beyond a double, and 1e39
// fits a double but not a float. In LongTrackOfShortSections every coordinate is within 10000, yet
// the road goes 9000 m out, back and out again, 27000 m in all, so only the total length can
// refuse it.
const Hostile kHostile[] = {
    {"NumberBeyondDouble", Level(R"([{"type": "Default", "points": [[0, 0, 0], [0, 0, 1e400]]}])"),
     "not valid JSON"},
    {"RunnerIsALevel",
     R"({"finishType": "Weight", "runner": {"template": "Levels/level_01"}, "sections": )" + kRoad +
         "}",
     "/runner/template: names the level 'Levels/level_01'"},
    {"PlacementIsALevel",
     Level(R"([{"type": "Default", "points": [[0, 0, 0], [0, 0, 40]], "objects": [
        {"name": "me", "distance": 3, "templates": ["Burger", "Levels/level_02"]}]}])"),
     "/sections/0/objects/0/templates/1: names the level"},
    {"FirstSectionOfAMillionMetres",
     Level(R"([{"type": "Default", "points": [[0, 0, 0], [0, 0, 9000], [0, 0, 2000000]]}])"),
     "/sections/0/points/2: expected [x, y, z] in metres, each within +-10000"},
    {"LongTrackOfShortSections",
     Level(
         R"([{"type": "Default", "points": [[0, 0, 0], [0, 0, 9000], [0, 0, 0], [0, 0, 9000]]}])"),
     "/sections: the track is longer than 10000 m"},
    {"PointsOnTopOfEachOther", Level(R"([{"type": "Default", "points": [[0, 0, 0], [0, 0, 0]]}])"),
     "/sections/0/points/1: closer than 0.1 m"},
    {"TwentyThousandSections", Level(ManySections(20000, "")), "/sections: more than 200 sections"},
    {"FiveThousandObjectsAtOneSpot",
     Level(ManySections(1, R"({"name": "pile", "distance": 3, "templates": ["Burger"]})")),
     "/sections: more than 300 object records"},
    {"RunnerFarAlong",
     R"({"finishType": "Weight", "runner": {"template": "Runner", "distance": 1e30}, "sections": )" +
         kRoad + "}",
     "/runner/distance: expected a distance in metres in 0..10000"},
    {"NegativeMoneyMultiplier",
     Level(kRoad, R"( "finish": {"values": {"moneyMultipliers": [1, -1000, 3]}},)"),
     "/finish/values/moneyMultipliers/1: expected a whole number in 1..1000"},
    {"HugeMoneyMultiplier",
     Level(kRoad, R"( "finish": {"values": {"moneyMultipliers": [2147483647]}},)"),
     "/finish/values/moneyMultipliers/0"},
    {"FinishTimeBeyondFloat", Level(kRoad, R"( "finish": {"values": {"weightTime": 1e39}},)"),
     "/finish/values/weightTime: expected a number in 0..60"},
    {"OffsetFarAway", Level(R"([{"type": "Default", "points": [[0, 0, 0], [0, 0, 40]], "objects": [
        {"name": "x", "distance": 3, "offset": [1e20, 0, 0], "templates": ["Burger"]}]}])"),
     "/sections/0/objects/0/offset"},
};

class LevelLimitsTest : public ::testing::TestWithParam<Hostile> {};

// Parses the row's text and looks for the expected fragment among the reported problems. Further
// problems may be reported too, and their order does not matter.
TEST_P(LevelLimitsTest, IsRefusedWithItsReason) {
    std::vector<std::string> problems;
    auto level = LevelFile::Parse(GetParam().text, "level.json", problems);
    bool named = false;
    // One matching message is enough; the flag stays set once a match is found.
    for (const std::string& p : problems)
        named |= p.find(GetParam().problem) != std::string::npos;
    // Joined only to show every reported problem when the expected one is absent.
    std::string all;
    for (const std::string& p : problems)
        all += p + "\n";
    EXPECT_TRUE(named) << all;
    // A bad placement is dropped; everything else refuses the whole level.
    if (std::string(GetParam().name) != "PlacementIsALevel" &&
        std::string(GetParam().name) != "OffsetFarAway")
        EXPECT_FALSE(level);
    else
        EXPECT_TRUE(level && level->sections[0].objects.empty());
}

// The generator turns each row's name into part of the test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Hostile, LevelLimitsTest, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
