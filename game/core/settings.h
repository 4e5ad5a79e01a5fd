#pragma once
// The tuning record every part of the game reads through
// Settings::GetSettings(), plus the small data records beside it. Values come
// from assets/settings.json (see settings_loader.h); the defaults below are
// the record's own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/tween/curve.h"
#include "engine/tween/ease.h"
#include "game/gameplay/weight_level.h"
#include "game/track/curve_type.h"

namespace HC::Core {

struct ColorPresetSettings {
    std::string name;
    // Put in the second material slot of platform renderers with two or more slots.
    std::shared_ptr<engine::Material> floorMaterial;
    engine::Color floorColor = engine::Color::white();
    engine::Color boundsColor = engine::Color::white();
    engine::Color railsColor = engine::Color::white();
};

// Outside services and addresses: settings of the build, never literals in code.
struct BuildSettings {
    std::string adAppKey;
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    std::string bannerUnitId;
    std::string privacyPolicyURL;
};

class Settings {
  public:
    bool isDebug = false;
    float speed = 0;
    float maxSpeed = 0;
    float runningTrackSpeed = 0;
    float jumpSpeed = 0;
    float rotationTime = 0;
    float horizontalSens = 0;
    float tubeModeMoveSpeed = 6;
    float idleRotateSpeed = 0.5f;
    float inputRotateSpeed = 2.5f;
    float playerMaxScale = 0;
    std::vector<WeightLevel> weightLevels;
    float blendShapeTime = 0.1f;
    float blendShapeBounceTime = 0.35f;
    float blendShapeBounceStrenght = 25;
    engine::AnimationCurve shapeBounce;
    engine::AnimationCurve jumpBounce;
    float burgerCalories = 0;
    float chikenCalories = 0;
    float muffinCalories = 0;
    float freeCalories = 0;
    float donutCalories = 0;
    float colaCalories = 0;
    float wallCalories = 0;
    float weightCalories = 0;
    float fitnessManCalories = 0;
    float runningTrackCalories = 0;
    int moneyCount = 0;
    // The least a won level pays, whatever the finish made of the run's money:
    // a win always shows the player something earned.
    int minFinishMoneys = 10;
    float blendTrampolineTime = 0;
    std::vector<float> cameraAnimationTime;
    std::vector<float> jumpPower;
    float multiplyFlySpeed = 1;
    std::vector<float> flyTime;
    float getingPunchForce = 0;
    // Template name of the effect created where a wall breaks.
    std::string FXWall;
    uint32_t wallMask = 0;
    float explosionForce = 0;
    float playerExplosionRadius = 2.4f;
    float otherExplosionRadius = 3;
    float forceForward = 0;
    float runningTrackAnimSpeed = 0;
    std::vector<CurveSettings> curveSettings;
    std::vector<ColorPresetSettings> colorPresets;
    float ArrowMoveTimeMin = 0;
    float ArrowMoveTimeMax = 0;
    engine::Ease ArrowMoveEase = engine::Ease::Linear;
    std::string gameURL;

    BuildSettings build;

    // The hub's record; valid from the hub's creation on.
    static Settings* GetSettings();
};

// The runner's template.
struct Database {
    std::string unit;
    static Database* GetDatabase();
};

struct Difficulty {};

class DifficultyManager : public engine::Component {
  public:
    static inline DifficultyManager* instance = nullptr;
    Difficulty* difficultySettings = nullptr;
    void Awake() override { instance = this; }
};

struct UTUDLocalization {
    std::string Code;
    std::string LocalizedText;
};

class UTUDLocalizationSettings {
  public:
    bool UseCustomLocalization() const { return _useCustomLocalization; }
    const std::vector<UTUDLocalization>& Localization() const { return _localizations; }
    bool _useCustomLocalization = false;
    std::vector<UTUDLocalization> _localizations;
};

}  // namespace HC::Core
