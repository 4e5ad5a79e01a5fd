#include <gtest/gtest.h>

#include "engine/core/data.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/core/settings_loader.h"
#include "game/gameplay/game_layers.h"

using namespace HC::Core;

TEST(SettingsLoaderTest, ShippedSettingsLoadWithoutProblems) {
    GameLayers::Setup();
    engine::Resources::SetAssetsRoot("assets");
    engine::LogCapture log;
    Settings s;
    ASSERT_TRUE(SettingsLoader::Load("settings.json", s));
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
    EXPECT_FLOAT_EQ(s.speed, 0.0f);
    EXPECT_FLOAT_EQ(s.idleRotateSpeed, 0.5f);  // missing: the record's default
    EXPECT_FLOAT_EQ(s.playerExplosionRadius, 2.4f);
    EXPECT_TRUE(s.weightLevels.empty());
    EXPECT_EQ(s.ArrowMoveEase, engine::Ease::Linear);
    EXPECT_EQ(s.wallMask, 0u);
    EXPECT_TRUE(s.colorPresets.empty());

    auto mentions = [&](const std::string& fragment) {
        for (auto& p : problems)
            if (p.find(fragment) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("test.json/speed: expected a number"));
    EXPECT_TRUE(mentions("test.json/idleRotateSpeed: missing"));
    EXPECT_TRUE(mentions("/weightLevels/0/bodyType"));
    EXPECT_TRUE(mentions("/ArrowMoveEase"));
    EXPECT_TRUE(mentions("/wallMask/1: not a layer name"));
    EXPECT_TRUE(mentions("/colorPresets/0/floorColor"));
}

TEST(SettingsLoaderTest, UnreadableFileKeepsEveryDefault) {
    engine::Resources::SetAssetsRoot("assets");
    engine::LogCapture log;
    Settings s;
    EXPECT_FALSE(SettingsLoader::Load("no-such-settings.json", s));
    EXPECT_TRUE(log.Contains("no-such-settings.json", engine::LogLevel::Warning));
    EXPECT_FLOAT_EQ(s.multiplyFlySpeed, 1.0f);
}
