/*
 * Sets up the world the track tests share and offers helpers to step time, make a runner and place
 * templates. The order in SetUp matters: templates are registered and the scene is loaded first,
 * because the settings live in the hub component that the scene creates. The file's tuning is read
 * next and then partly overwritten, and one frame runs before a test begins.
 */
#pragma once
// A scene with the hub (its tuning read from assets/settings.json, then the
// values the tests name set on top), the wallet, and the track templates; a
// real runner made to measure.

#include <gtest/gtest.h>

#include "content/track/track_templates.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/prefs/player_prefs.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "game/core/settings_loader.h"
#include "game/core/user.h"
#include "game/core/user_data.h"
#include "game/gameplay/game_layers.h"
#include "game/gameplay/unit.h"
#include "tests/game/core/game_fixture.h"

class TrackFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Physics and haptic counts outlive a single test, so they are cleared before anything new
        // is created.
        engine::Physics::ResetForTests();
        engine::Haptics::SetEnabled(true);
        engine::Haptics::ResetCounts();
        Content::RegisterTrackTemplates();
        engine::SceneManager::Register("Track Test", [](engine::Scene& scene) {
            engine::GameObject::CreateIn(scene, "hub")->AddComponent<HC::Core::User>();
            engine::GameObject::CreateIn(scene, "wallet")->AddComponent<UserData>();
        });
        engine::SceneManager::LoadSceneImmediate("Track Test");
        // Borrowed from the hub component, not owned: it is valid only while that User exists.
        settings = &HC::Core::User::instance->settings;
        HC::Core::SettingsLoader::Load("settings.json", *settings);
        // Set after the load, which would otherwise overwrite them. Tests can then count on fixed
        // costs, such as 100 for a wall, whatever the asset file says.
        settings->burgerCalories = 50;
        settings->wallCalories = 100;
        settings->weightCalories = 50;
        settings->runningTrackCalories = 40;
        settings->moneyCount = 10;
        Frames(1);
    }
    // Counts 60 frames to the second. Adding 0.5 before the cast rounds to the nearest frame: 5.2
    // s gives 312.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // The player's runner holding `calories`, its weight level caught up.
    Unit* Runner(float calories) {
        // The model and the settings are in place before calories are set. A second call makes a
        // second runner and leaves Player::user pointing at that one.
        engine::GameObject* go = engine::GameObject::Create("runner");
        go->SetLayer(GameLayers::Player);
        Unit* unit = go->AddComponent<Unit>();
        engine::GameObject* model = engine::GameObject::Create("graphic", &go->transform());
        unit->graphic = &model->transform();
        unit->GetFromSettings();
        SetCalories(*unit, calories);
        Player::user = unit;
        return unit;
    }
    static void SetCalories(Unit& unit, float calories) {
        // ChangeWeight then runs once per weight level, enough to cross the whole list if a call
        // moves by one level.
        unit.ChangeCurrentCalories(calories, true);
        for (size_t i = 0; i < unit.weightLevels.size(); ++i)
            unit.ChangeWeight(0.0f, false);
    }
    // Builds a template where the runner would meet it.
    static engine::GameObject* Place(const char* name,
                                     engine::Vector3 position = engine::Vector3::zero()) {
        engine::GameObject* go = engine::Resources::Instantiate(name);
        // A null result is handed back as it is, so callers that chain GetComponent rely on the
        // name being registered.
        if (go) go->transform().SetPosition(position);
        return go;
    }

    HC::Core::Settings* settings = nullptr;
};
