// Ragdoll joints: hinge limits and cone-twist joints.

#include <algorithm>
#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// A 2 m bar hinged at its left end (the world origin) about z, starting level:
// gravity swings it down unless the limit stops it.
class HingeTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HingeTest, LimitHoldsAgainstGravity) {
    const bool limited = GetParam();
    GameObject* bar = Object("bar", Vector3(1, 0, 0));
    Box(bar, Vector3(2, 0.2f, 0.2f));
    Body(bar);
    auto* hinge = bar->AddComponent<HingeJoint>();
    // The anchor is in the bar's own space: with the bar at x = 1 it lands on the world origin. No
    // connected body is set, so the bar hangs from the world.
    hinge->SetAnchor(Vector3(-1, 0, 0));
    hinge->SetAxis(Vector3(0, 0, 1));
    hinge->SetUseLimits(limited);
    // The limits are set in both cases, so the free case also shows that they have no effect while
    // switched off.
    hinge->SetLimits({-30.0f, 30.0f});
    float widest = 0.0f;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        // The peak is kept because the final angle alone would hide a swing past the limit that
        // came back later.
        widest = std::max(widest, std::fabs(hinge->angle()));
        Vector3 pivot = bar->transform().TransformPoint(Vector3(-1, 0, 0));
        ASSERT_LT(pivot.magnitude(), 0.05f) << "the anchor stays on the hinge";
    }
    Vector3 tip = bar->transform().TransformPoint(Vector3(1, 0, 0));
    // The tip is 2 from the pivot, so its height gives the angle: y = -1 means asin(0.5) = 30
    // degrees. A slightly stretched joint can push the ratio past 1, where asin returns NaN, hence
    // the clamp.
    float drop = std::asin(std::clamp(-tip.y / 2.0f, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    if (limited) {
        EXPECT_LE(widest, 33.0f);
        EXPECT_NEAR(drop, 30.0f, 3.0f) << "resting on the limit";
        // The drop is measured from the pose and this angle comes from the joint; the two must
        // agree. The sign is left out because it depends on the direction of the axis.
        EXPECT_NEAR(std::fabs(hinge->angle()), 30.0f, 3.0f);
    } else {
        EXPECT_GT(widest, 80.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, HingeTest, ::testing::Bool());

TEST_F(PhysicsTest, HingeJoinsTwoBodiesAndTheyDoNotCollide) {
    GameObject* upper = Object("upper", Vector3(0, 0, 0));
    Box(upper, Vector3(0.3f, 1, 0.3f));
    Rigidbody* upperBody = Body(upper, true);
    GameObject* lower = Object("lower", Vector3(0, -0.9f, 0));
    Box(lower, Vector3(0.3f, 1, 0.3f));  // overlaps the upper bone at the knee
    Body(lower);
    auto* knee = lower->AddComponent<HingeJoint>();
    knee->SetConnectedBody(upperBody);
    // In world space this is y = -0.9 + 0.45 = -0.45, the middle of the 0.1 overlap between the
    // bones.
    knee->SetAnchor(Vector3(0, 0.45f, 0));
    knee->SetAxis(Vector3(1, 0, 0));
    auto* log = lower->AddComponent<Recorder>();
    Seconds(1.0f);
    EXPECT_TRUE(log->log.empty());
    EXPECT_NEAR(lower->transform().position().y, -0.9f, 0.05f) << "hangs from the joint";
}

TEST_F(PhysicsTest, CharacterJointKeepsTheBoneWithinItsCone) {
    GameObject* arm = Object("arm", Vector3(1, 0, 0));
    Box(arm, Vector3(2, 0.2f, 0.2f));
    Body(arm);
    auto* shoulder = arm->AddComponent<CharacterJoint>();
    shoulder->SetAnchor(Vector3(-1, 0, 0));
    shoulder->SetAxis(Vector3(1, 0, 0));
    shoulder->SetSwingAxis(Vector3(0, 1, 0));
    // Gravity pulls the level arm towards 90 degrees. The swing must pass 10, which shows the
    // joint is not rigid, and stay under 26, which leaves 6 degrees for the solver to give.
    shoulder->SetSwing1Limit({20.0f});
    shoulder->SetSwing2Limit({20.0f});
    Seconds(3.0f);
    Vector3 dir = (arm->transform().TransformPoint(Vector3(1, 0, 0)) -
                   arm->transform().TransformPoint(Vector3(-1, 0, 0)))
                      .normalized();
    float swing = Vector3::Angle(dir, Vector3::right());
    EXPECT_GT(swing, 10.0f);
    EXPECT_LT(swing, 26.0f);
    EXPECT_LT(arm->transform().TransformPoint(Vector3(-1, 0, 0)).magnitude(), 0.05f);
}

}  // namespace
}  // namespace physics_test
