#pragma once
// A game scene cut down to what the runner needs: the hub with the shipped
// tuning, the touch input and the wallet, and a level built by the level
// builder from the sections a test gives, with the real "Runner" template.

#include <functional>
#include <vector>

#include "../core/game_fixture.h"
#include "content/runner/runner.h"
#include "content/track/track_templates.h"
#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/spline/spline_controller.h"
#include "game/camera/follow_spline.h"
#include "game/core/settings_loader.h"
#include "game/core/user.h"
#include "game/core/user_data.h"
#include "game/core/user_input.h"
#include "game/gameplay/unit.h"
#include "game/track/level_builder.h"

class RunnerFixture : public GameFixture {
  protected:
    // Straight sections along +Z, `length` each, the runner 2 units in.
    static LevelData StraightLevel(std::vector<CurveType> types, float length = 20.0f) {
        LevelData level;
        level.runnerTemplate = Content::kRunnerTemplate;
        level.runnerDistance = 2.0f;
        float z = 0.0f;
        for (CurveType type : types) {
            SectionData section;
            section.type = type;
            if (level.sections.empty()) section.points.push_back({0, 0, 0});
            section.points.push_back({0, 0, z + length * 0.5f});
            section.points.push_back({0, 0, z + length});
            z += length;
            level.sections.push_back(section);
        }
        return level;
    }

    // One long plain section with a real brick wall 16 units along it.
    void LoadWithWall() {
        Content::RegisterTrackTemplates();
        LevelData level = StraightLevel({CurveType::Default}, 60.0f);
        PlacementData wall;
        wall.name = "wall";
        wall.distance = 16.0f;
        wall.templates = {"Wall"};
        level.sections[0].objects.push_back(wall);
        Load(level);
    }

    void Load(LevelData level, std::function<void(engine::Scene&)> extra = nullptr) {
        Content::RegisterRunner();
        level_ = std::move(level);
        extra_ = std::move(extra);
        engine::SceneManager::Register(
            "Runner Test",
            [this](engine::Scene& s) {
                auto* hub = engine::GameObject::CreateIn(s, "User")->AddComponent<HC::Core::User>();
                hub->settings = HC::Core::SettingsLoader::Shared();
                engine::GameObject* managers = engine::GameObject::CreateIn(s, "Managers");
                hub->userInput = managers->AddComponent<HC::Core::UserInput>();
                managers->AddComponent<UserData>();
                engine::GameObject* root = engine::GameObject::CreateIn(s, "Level");
                LevelBuilder::Build(level_, *root);
                if (extra_) extra_(s);
            },
            1);
        engine::SceneManager::LoadSceneImmediate(1);
        Frames(1);
    }

    HC::Core::User& hub() { return *HC::Core::User::instance; }
    HC::Core::Settings& tuning() { return hub().settings; }
    Unit& runner() { return *static_cast<Unit*>(Player::user); }
    engine::SplineController& controller() { return *runner().followSpline->splineController; }
    float Seconds(float s) {
        Frames(static_cast<int>(s * 60.0f + 0.5f));
        return s;
    }

  private:
    LevelData level_;
    std::function<void(engine::Scene&)> extra_;
};
