/*
 * Prepares each tween test with a fresh runtime, an empty set of tweens and a fixed default ease,
 * and gives it a float to animate. Tests advance time through Frames, whose default step of 1/8 s
 * lets them compare floats closely.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"

namespace tween_test {

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Runtime::ResetForTests();
        engine::Tweens::Init();
        engine::Tweens::KillAll();
        // The default ease is shared by all tweens, and a test may change it, so it is set again
        // each time.
        engine::Tweens::SetDefaultEase(engine::Ease::OutQuad);
    }
    void TearDown() override {
        engine::Tweens::KillAll();
        engine::Runtime::ResetForTests();
    }
    // Eighths of a second add up exactly in floats.
    static void Frames(int n, float dt = 0.125f) {
        for (int i = 0; i < n; ++i)
            engine::Runtime::Tick(dt);
    }
    // A tweened number with its getter and setter.
    float v = 0;
    // The getter and setter capture the fixture itself, so tweens built on them have to end before
    // it does; TearDown kills them.
    auto Get() {
        return [this] { return v; };
    }
    auto Set() {
        return [this](float x) { v = x; };
    }
    // Animates v with a linear ease, so v gives the tween's progress directly.
    engine::Tween Linear(float to, float duration) {
        return engine::Tweens::Float(Get(), Set(), to, duration).SetEase(engine::Ease::Linear);
    }
};

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

inline void ExpectSameRotation(engine::Quaternion a, engine::Quaternion b) {
    EXPECT_LT(engine::Quaternion::Angle(a, b), 0.1f);
}

}  // namespace tween_test
