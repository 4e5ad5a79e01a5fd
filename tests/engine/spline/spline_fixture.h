/*
 * Gives the spline tests a clean runtime around each test, a one-call way to build a spline from
 * points, and a vector comparison by component.
 */
#pragma once
// Builds splines for the tests: a spline object with one child per point.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/spline/spline.h"

namespace spline_test {

// Points go in as given, in the spline's local space, so origin moves the curve in the world
// without changing its shape.
template <typename S = engine::Spline>
S* MakeSpline(const std::string& name, std::initializer_list<engine::Vector3> points,
              engine::Vector3 origin = engine::Vector3::zero()) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(origin);
    S* spline = go->AddComponent<S>();
    for (engine::Vector3 p : points)
        spline->AddControlPoint(p);
    return spline;
}

class SplineTest : public ::testing::Test {
  protected:
    // Has to run before any object is created; a derived SetUp calls it first.
    void SetUp() override { engine::Runtime::ResetForTests(); }
    void TearDown() override { engine::Runtime::ResetForTests(); }
};

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace spline_test
