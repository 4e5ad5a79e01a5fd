/*
 * Gives each track-building test a fresh engine state with its own scene, along with helpers to
 * tick frames, find root objects and lay a straight spline. A derived SetUp must call this one
 * before it creates objects, and a derived TearDown should call this one last, since it resets the
 * runtime.
 */
#pragma once
// An empty scene with a few small templates, for the track-building tools.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/spline/sampled_spline.h"
#include "engine/tween/tweens.h"

class TrackbuildFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Runtime::ResetForTests();
        engine::Tweens::Init();
        engine::Tweens::KillAll();
        engine::Resources::SetAssetsRoot("assets");
        // The builders do nothing, so a spawned object is told apart by its name alone.
        for (const char* name : {"tb_cone", "tb_crate", "tb_barrel"})
            engine::Resources::RegisterTemplate(name, [](engine::GameObject&) {});
        engine::SceneManager::Register("Trackbuild Test", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneImmediate("Trackbuild Test");
    }
    void TearDown() override {
        // Tweens are stopped before the reset, so that none goes on working on objects of the old
        // scene.
        engine::Tweens::KillAll();
        engine::Runtime::ResetForTests();
    }

    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine::Runtime::Tick(dt);
    }

    static engine::Scene& scene() { return *engine::SceneManager::GetActiveScene(); }

    // Root objects of the scene with this name, not waiting to be destroyed.
    static std::vector<engine::GameObject*> RootsNamed(const std::string& name) {
        std::vector<engine::GameObject*> out;
        // Only roots are searched: objects spawned under a parent do not show up here.
        for (engine::GameObject* go : scene().GetRootGameObjects())
            if (go->name() == name && !go->isPendingDestroy()) out.push_back(go);
        return out;
    }

    // A straight spline along +X from `origin`, `length` long, sampled so
    // that one sample step is length / (samples - 1) metres.
    static engine::SampledSpline* StraightSpline(engine::Vector3 origin, float length,
                                                 int samples) {
        engine::GameObject* go = engine::GameObject::Create("spline");
        go->transform().SetPosition(origin);
        auto* spline = go->AddComponent<engine::SampledSpline>();
        // The samples include both ends, so 10 m with 11 samples makes 10 steps of 1 m. At least
        // two samples are needed for a step to exist.
        spline->sampleCount = samples;
        // Control points are relative to the object placed at origin. All three lie on one line at
        // even spacing, which keeps the curve straight.
        spline->AddControlPoint({0, 0, 0});
        spline->AddControlPoint({length / 2, 0, 0});
        spline->AddControlPoint({length, 0, 0});
        return spline;
    }
};

// Inline because several test sources include this header, and a plain definition in each would
// clash at link time.
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
