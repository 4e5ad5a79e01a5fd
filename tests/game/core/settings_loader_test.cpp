/*
 * Checks that settings are read field by field: a good value is taken, while a bad or missing one
 * is reported by its path and leaves the field as it was. What remains therefore depends on the
 * record passed in, either a plain one or a copy of the shipped defaults. The shipped file itself
 * must load without a warning and match the text built into the game. The last test covers curve
 * lookups at times that are not finite.
 */
#include <gtest/gtest.h>

#include "engine/core/data.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/core/settings_loader.h"
#include "game/gameplay/game_layers.h"

using namespace HC::Core;

namespace {
// True if any message contains the fragment, so tests need not fix the full wording or the order
// of the messages.
bool Mentions(const std::vector<std::string>& problems, const std::string& fragment) {
    for (const std::string& p : problems)
        if (p.find(fragment) != std::string::npos) return true;
    return false;
}
}  // namespace

TEST(SettingsLoaderTest, ShippedSettingsLoadWithoutProblems) {
    // Done before loading, since wallMask is written as layer names that have to be known when it
    // is read.
    GameLayers::Setup();
    engine::Resources::SetAssetsRoot("assets");
    engine::LogCapture log;
    Settings s;
    ASSERT_TRUE(SettingsLoader::Load("settings.json", s));
    // The first captured line is shown on failure; the check for an empty log keeps the index
    // valid.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0)
        << (log.lines().empty() ? "" : log.lines()[0].text);
    ASSERT_EQ(s.weightLevels.size(), 5u);
    EXPECT_EQ(s.weightLevels.back().bodyType, BodyType::VeryFat);
    EXPECT_EQ(s.curveSettings.size(), 4u);
    EXPECT_FALSE(s.colorPresets.empty());
    EXPECT_FALSE(s.shapeBounce.empty());
    EXPECT_NE(s.wallMask, 0u);
    EXPECT_FALSE(s.build.adAppKey.empty());
}

TEST(SettingsLoaderTest, BadFieldsAreNamedAndKeepTheirDefaults) {
    GameLayers::Setup();
    // Only tubeModeMoveSpeed is valid here. The rest fail in different ways: a wrong type, unknown
    // enum, ease and layer names, and a colour that is too short.
    auto doc = engine::DataNode::Parse(R"({
        "speed": "fast",
        "tubeModeMoveSpeed": 7.5,
        "weightLevels": [{"bodyType": "Chubby", "caloriesRange": [0, 1], "colliderScale": [1, 1, 1]}],
        "ArrowMoveEase": "Wobbly",
        "wallMask": ["Wall", "Nowhere"],
        "colorPresets": [{"name": "x", "floorColor": "#12", "boundsColor": "#FFFFFF", "railsColor": [1, 0, 0]}]
    })");
    ASSERT_TRUE(doc);
    Settings s;
    std::vector<std::string> problems;
    SettingsLoader::Read(*doc, "test.json", s, problems);

    EXPECT_FLOAT_EQ(s.tubeModeMoveSpeed, 7.5f);
    // The record's own default, not the shipped speed, because this record was not filled from the
    // shipped settings.
    EXPECT_FLOAT_EQ(s.speed, 0.0f);
    EXPECT_FLOAT_EQ(s.idleRotateSpeed, 0.5f);  // missing: the record's default
    EXPECT_FLOAT_EQ(s.playerExplosionRadius, 2.4f);
    EXPECT_TRUE(s.weightLevels.empty());
    EXPECT_EQ(s.ArrowMoveEase, engine::Ease::Linear);
    // "Wall" is listed beside an unknown name, yet the mask stays 0: one bad name rejects the
    // whole mask instead of leaving it half filled.
    EXPECT_EQ(s.wallMask, 0u);
    EXPECT_TRUE(s.colorPresets.empty());

    auto mentions = [&](const std::string& fragment) { return Mentions(problems, fragment); };
    EXPECT_TRUE(mentions("test.json/speed: expected a number"));
    EXPECT_TRUE(mentions("test.json/idleRotateSpeed: missing"));
    // Elements are named by their index, counted from 0, so a designer can find the entry in the
    // file.
    EXPECT_TRUE(mentions("/weightLevels/0/bodyType"));
    EXPECT_TRUE(mentions("/ArrowMoveEase"));
    EXPECT_TRUE(mentions("/wallMask/1: not a layer name"));
    EXPECT_TRUE(mentions("/colorPresets/0/floorColor"));
}

TEST(SettingsLoaderTest, UnreadableFileKeepsEveryDefault) {
    engine::Resources::SetAssetsRoot("assets");
    engine::LogCapture log;
    Settings s;
    // Load returns false and logs a warning, and the record keeps what it held.
    EXPECT_FALSE(SettingsLoader::Load("no-such-settings.json", s));
    EXPECT_TRUE(log.Contains("no-such-settings.json", engine::LogLevel::Warning));
    EXPECT_FLOAT_EQ(s.multiplyFlySpeed, 1.0f);
}

TEST(SettingsLoaderTest, TheBuiltInDefaultsAreTheShippedTuning) {
    GameLayers::Setup();
    engine::Resources::SetAssetsRoot("assets");
    // The copy built into the game is the shipped file as it stands.
    auto shipped = engine::Resources::LoadText("settings.json");
    ASSERT_TRUE(shipped);
    // Compared as whole text, so any edit to the shipped file, even in its spacing, must also
    // reach the built-in copy.
    EXPECT_EQ(SettingsLoader::ShippedText(), *shipped);
    const Settings& defaults = SettingsLoader::ShippedDefaults();
    EXPECT_FLOAT_EQ(defaults.speed, 9.0f);
    EXPECT_EQ(defaults.moneyCount, 10);
    EXPECT_EQ(defaults.weightLevels.size(), 5u);

    // A missing file, or one whose fields are all wrong, still runs.
    engine::LogCapture log;
    // Starts from the shipped values, so each field that is refused below must still show them.
    Settings s = defaults;
    EXPECT_FALSE(SettingsLoader::Load("no-such-settings.json", s));
    EXPECT_FLOAT_EQ(s.speed, 9.0f);
    // 1e400 overflows a double, which ends at about 1.8e308, and that fails the whole document,
    // not just the one field.
    auto doc = engine::DataNode::Parse(R"({"speed": 0, "maxSpeed": "x", "moneyCount": -5,
        "jumpBounce": [[0, 0], [1e39, 1]], "flyTime": [1, 1e300], "rotationTime": 1e400})");
    EXPECT_FALSE(doc);  // 1e400 is no number the reader takes
    // The same document without that number parses, and its fields fail one by one. 1e39 and 1e300
    // fit a double but not a float, which ends at about 3.4e38; the speed 0 is below 0.01, and -5
    // is below 0.
    doc = engine::DataNode::Parse(R"({"speed": 0, "maxSpeed": "x", "moneyCount": -5,
        "jumpBounce": [[0, 0], [1e39, 1]], "flyTime": [1, 1e300]})");
    ASSERT_TRUE(doc);
    std::vector<std::string> problems;
    SettingsLoader::Read(*doc, "bad.json", s, problems);
    EXPECT_FLOAT_EQ(s.speed, 9.0f);
    EXPECT_FLOAT_EQ(s.maxSpeed, defaults.maxSpeed);
    EXPECT_EQ(s.moneyCount, 10);
    // One bad key rejects the whole curve; the good first key is not taken alone.
    EXPECT_EQ(s.jumpBounce.length(), defaults.jumpBounce.length());
    EXPECT_EQ(s.flyTime, defaults.flyTime);
    auto mentions = [&](const std::string& fragment) { return Mentions(problems, fragment); };
    EXPECT_TRUE(mentions("bad.json/speed: expected a number in 0.01..1000"));
    EXPECT_TRUE(mentions("bad.json/moneyCount: expected a whole number in 0..1000000"));
    EXPECT_TRUE(mentions("bad.json/jumpBounce/1/0: expected a number"));
    EXPECT_TRUE(mentions("bad.json/flyTime/1"));
}

// Keys start with time and value. NaN compares false with every time, so it needs a defined
// result, the first key's 2; infinity lies past the last key and gives its 5.
TEST(AnimationCurveTest, NotANumberReadsTheFirstKey) {
    engine::AnimationCurve curve({{0, 2, 0, 0}, {1, 5, 0, 0}});
    EXPECT_FLOAT_EQ(curve.Evaluate(std::nanf("")), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(INFINITY), 5.0f);
}
