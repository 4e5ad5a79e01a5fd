/*
 * Drives a TransformFollower toward a goal object, frame by frame, and checks where it ends up.
 * Each test sets the follower's public fields or starts a hand-over, runs frames of 1/60 s, then
 * reads the transform back. With a smoothing value of 0 the goal is reached in one frame, so exact
 * positions can be compared; the other tests bound the approach instead. The fixture turns
 * rotation off, so tests about rotation must choose a mode themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object.h"
#include "game/camera/transform_follower.h"
#include "tests/game/core/game_fixture.h"

using namespace HC::Core;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Mode = TransformFollower::PositionMode;
using Rot = TransformFollower::RotationMode;
using Lock = TransformFollower::AxisLock;

namespace {
// Compares axis by axis, so a failure names the axis that is off; eps bounds each axis and not the
// distance between the points.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformFollowerTest : public GameFixture {
  protected:
    // The base fixture is set up before any object is created. The follower is left at its
    // starting place, and the goal sits off that spot in x and z so that movement shows on both
    // axes.
    void SetUp() override {
        GameFixture::SetUp();
        goal = GameObject::Create("goal");
        goal->transform().SetPosition({10, 0, 5});
        GameObject* go = GameObject::Create("follower");
        follower = go->AddComponent<TransformFollower>();
        follower->rotationMode = Rot::None;
    }
    Vector3 position() const { return follower->transform()->position(); }

    GameObject* goal = nullptr;
    TransformFollower* follower = nullptr;
};
}  // namespace

// The goal at (10, 0, 5) plus the offset (0, 3, -4) gives (10, 3, 1). The shake is read after the
// frame, so it is the same value that frame added to the position.
TEST_F(TransformFollowerTest, ImmediateWorldModeSitsOnTargetPlusOffsetPlusShake) {
    follower->positionSmoothDamp = 0;
    follower->positionOffset = {0, 3, -4};
    follower->target = &goal->transform();
    follower->Shake(1.0f);
    // Guards against an empty pass: with a shake stuck at zero the position check would still
    // hold. A squared length above 0.01 means a displacement of more than 0.1.
    bool shook = false;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        ExpectNear(position(), Vector3(10, 3, 1) + follower->shakeVector, 1e-4f);
        shook |= follower->shakeVector.sqrMagnitude() > 0.01f;
        EXPECT_EQ(follower->shakeVector.z, 0.0f);  // never along the view
    }
    EXPECT_TRUE(shook);
}

TEST_F(TransformFollowerTest, ImmediateManualModeIgnoresTheShake) {
    follower->positionMode = Mode::manualMode;
    follower->positionSmoothDamp = 0;
    follower->targetPosition = {1, 2, 3};
    follower->Shake(1.0f);
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        ExpectNear(position(), {1, 2, 3}, 1e-5f);
    }
}

// With the goal's forward on +X, two units behind it is -2 in x, so the follower lands at 10 - 2 =
// 8 while z stays 5. An offset applied in world space would give (10, 0, 3).
TEST_F(TransformFollowerTest, LocalModeOffsetTurnsWithTheTarget) {
    follower->positionMode = Mode::localMode;
    follower->positionSmoothDamp = 0;
    follower->positionOffset = {0, 0, -2};
    goal->transform().SetEulerAngles({0, 90, 0});  // forward is +X
    follower->target = &goal->transform();
    Frames(1);
    ExpectNear(position(), {8, 0, 5});
}

// Keeps the component's default smoothing. Each distance may exceed the previous one only by
// rounding, and x may not pass 10, so a spring that swings past the goal and returns fails even if
// it settles.
TEST_F(TransformFollowerTest, SmoothingApproachesWithoutOvershootAndSettles) {
    follower->target = &goal->transform();
    float last = Vector3::Distance(position(), {10, 0, 5});
    Frames(1);
    EXPECT_GT(Vector3::Distance(position(), {10, 0, 5}), 0.5f);  // not there in one frame
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const float d = Vector3::Distance(position(), {10, 0, 5});
        EXPECT_LE(d, last + 1e-4f);
        EXPECT_LE(position().x, 10.0f + 1e-4f);
        last = d;
    }
    EXPECT_LT(last, 0.01f);
}

TEST_F(TransformFollowerTest, LockedAxesKeepTheirValues) {
    struct Case {
        Lock lock;
        Vector3 expected;
    };
    for (const Case& c : {Case{Lock::X | Lock::Z, {0, 7, 0}}, Case{Lock::Y, {10, 0, 5}},
                          Case{Lock::None, {10, 7, 5}}}) {
        // The cases share one follower, so it goes back to the origin each time. Otherwise the Y
        // case would hold the 7 left by the case before it instead of 0.
        follower->transform()->SetPosition({0, 0, 0});
        follower->positionSmoothDamp = 0;
        follower->positionLock = c.lock;
        follower->target = &goal->transform();
        goal->transform().SetPosition({10, 7, 5});
        Frames(1);
        ExpectNear(position(), c.expected);
    }
}

TEST_F(TransformFollowerTest, RemovedTargetLeavesTheObjectWhereItIs) {
    follower->positionSmoothDamp = 0;
    follower->target = &goal->transform();
    Frames(1);
    // Destruction waits for the end of the frame, so the target is still there during the next
    // update. After that the follower's handle reads null, and the further frames show that it
    // neither moves nor falls back to the origin.
    engine::Destroy(goal);
    Frames(1);  // destroyed at the end of this frame
    Frames(5);
    EXPECT_EQ(follower->target.get(), nullptr);
    ExpectNear(position(), {10, 0, 5});
}

TEST_F(TransformFollowerTest, ShakeFadesBackToRestAndRestartsFromZero) {
    follower->positionMode = Mode::manualMode;
    follower->targetPosition = {0, 0, 0};
    follower->Shake(0.4f);
    Frames(3);
    EXPECT_GT(follower->shakeVector.sqrMagnitude(), 0.0f);
    // A second shake clears the vector within the call itself, before a frame runs, so a restarted
    // shake doesn't begin from the old displacement.
    follower->Shake(0.4f);
    EXPECT_EQ(follower->shakeVector, Vector3::zero());
    // 31 frames are about 0.517 s, just over the shake's length counted from the second call.
    Frames(31);  // past the half second
    EXPECT_FALSE(follower->shakeTween.IsActive());
    ExpectNear(follower->shakeVector, Vector3::zero(), 1e-4f);
    Frames(60);  // the spring pulls the camera back onto its goal
    ExpectNear(position(), Vector3::zero(), 1e-2f);
}

// The fields are filled by hand so that each reset is visible without running a frame. Velocity
// left over from the old mode would otherwise carry into the new one. ChangeOffset takes one
// number, which lands in z.
TEST_F(TransformFollowerTest, ChangingModeDropsVelocityAndShake) {
    follower->vel = {1, 2, 3};
    follower->shakeVector = {1, 1, 0};
    follower->ChangePositionMode(Mode::manualMode);
    EXPECT_EQ(follower->positionMode, Mode::manualMode);
    EXPECT_EQ(follower->vel, Vector3::zero());
    EXPECT_EQ(follower->shakeVector, Vector3::zero());
    follower->refEulerY = 4;
    follower->ChangeRotationMode(Rot::lookAtMode);
    EXPECT_EQ(follower->refEulerY, 0.0f);
    follower->ChangeOffset(-9);
    EXPECT_EQ(follower->positionOffset.z, -9.0f);
}

TEST_F(TransformFollowerTest, RotationGoalsByMode) {
    follower->rotationSmoothDamp = 0;
    follower->positionSmoothDamp = 0;
    goal->transform().SetEulerAngles({0, 40, 0});
    struct Case {
        Rot mode;
        bool withTarget;
        Vector3 expected;
    };
    // Inherit takes the goal's yaw of 40 and adds the offset's pitch of 10. Manual adds (20, 70,
    // 0) and (10, 0, 0). In the last case not even the offset is applied.
    const Case cases[] = {
        {Rot::inheritMode, true, {10, 40, 0}},
        {Rot::manualMode, false, {30, 70, 0}},  // targetEulerRotation + offset
        {Rot::lookAtMode, true, {10, 90, 0}},   // goal is straight along +X
        {Rot::inheritMode, false, {0, 0, 0}},   // nothing to copy: no rotation
    };
    for (const Case& c : cases) {
        // Starts from a rotation that no case expects, so a follower that leaves its rotation
        // alone fails, including in the case that expects zero.
        follower->transform()->SetEulerAngles({5, 5, 5});
        follower->positionMode = Mode::manualMode;
        follower->targetPosition = {0, 0, 5};
        follower->rotationMode = c.mode;
        follower->eulerOffset = {10, 0, 0};
        follower->targetEulerRotation = {20, 70, 0};
        follower->target = c.withTarget ? &goal->transform() : nullptr;
        Frames(1);
        // Compares rotations by the angle between them, since different Euler triples can describe
        // the same rotation.
        const Vector3 e = follower->transform()->eulerAngles();
        const Quaternion want = Quaternion::Euler(c.expected);
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e), want), 0.1f)
            << static_cast<int>(c.mode) << " got " << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(TransformFollowerTest, SmoothHandOverTakesAThirdOfASecondAndSwitchesFollowingBackOn) {
    follower->positionSmoothDamp = 0;
    follower->rotationMode = Rot::inheritMode;
    goal->transform().SetEulerAngles({0, 90, 0});
    follower->SetEnabled(false);
    follower->SetTarget(&goal->transform(), TransformFollower::InitialUpdateType::UpdateSmoothly);
    // The follower stays disabled while the hand-over moves it, so the two don't both write the
    // position. The wide tolerance of 0.6 allows for a frame or so of difference in timing.
    Frames(9);  // 0.15 s: halfway along a linear hand-over
    ExpectNear(position(), {5, 0, 2.5f}, 0.6f);
    EXPECT_FALSE(follower->enabled());
    // 19 frames in all, about 0.317 s, by which time the hand-over must have finished and enabled
    // the follower again.
    Frames(10);
    EXPECT_TRUE(follower->enabled());
    ExpectNear(position(), {10, 0, 5});
    EXPECT_NEAR(follower->transform()->eulerAngles().y, 90.0f, 0.5f);
}

TEST_F(TransformFollowerTest, HandOverFollowsAGoalThatMoves) {
    follower->SetEnabled(false);
    follower->target = &goal->transform();
    follower->ContiniousAnimate(0.5f, engine::Ease::Linear,
                                TransformFollower::AnimateType::Position, nullptr, false);
    Frames(15);
    // Moved after 0.25 s of a 0.5 s hand-over. Ending at -10 shows that the goal is read again on
    // the way and not fixed at the start.
    goal->transform().SetPosition({-10, 0, 5});
    Frames(16);
    ExpectNear(position(), {-10, 0, 5});
}

TEST_F(TransformFollowerTest, InstantTargetSnapsAndFixedHandOverCallsBackAtTheEnd) {
    // No frame runs before the check, so the snap has to happen inside SetTarget.
    follower->SetTarget(&goal->transform(), TransformFollower::InitialUpdateType::UpdateInstantly);
    ExpectNear(position(), {10, 0, 5});

    follower->SetEnabled(false);
    follower->positionMode = Mode::manualMode;
    follower->targetPosition = {0, 4, 0};
    follower->rotationMode = Rot::manualMode;
    follower->targetEulerRotation = {0, 180, 0};
    int called = 0;
    // In manual mode the end point comes from targetPosition and targetEulerRotation, not from the
    // goal object. 0.2 s is 12 frames, so 15 frames pass the end and would also reveal a callback
    // that fires twice.
    follower->ForceUpdateAnimated(0.2f, engine::Ease::OutQuad,
                                  TransformFollower::AnimateType::PositionAndRotation,
                                  [&] { ++called; });
    Frames(15);
    EXPECT_EQ(called, 1);
    ExpectNear(position(), {0, 4, 0});
    EXPECT_NEAR(follower->transform()->eulerAngles().y, 180.0f, 0.5f);
}
