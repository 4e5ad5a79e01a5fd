#pragma once
// A clean process for game tests: an empty in-memory preference store, no
// scene, no tweens, the shipped assets.

#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tweens.h"
#include "game/gameplay/game_layers.h"

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Runtime::ResetForTests();
        engine::Tweens::Init();
        engine::Tweens::KillAll();
        engine::PlayerPrefs::Close();
        engine::Resources::SetAssetsRoot("assets");
        GameLayers::Setup();
    }
    void TearDown() override {
        engine::Tweens::KillAll();
        engine::Runtime::ResetForTests();
        engine::PlayerPrefs::Close();
    }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine::Runtime::Tick(dt);
    }
};
