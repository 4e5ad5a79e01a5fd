// The spline follower: eased speed changes, the steering band, the extra
// offset, the end-of-section event and point queries.

#include <vector>

#include "../core/game_fixture.h"
#include "engine/core/scene.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_controller.h"
#include "game/camera/follow_spline.h"
#include "game/track/curve_track_manager.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Runs a spline follower over two straight sections joined end to end, 10 and 20 units long,
// without a hub or a runner. SetUp builds the track, the linked splines and the mover inside the
// scene callback, then fills in the track data and speed limit by hand. The tests give orders to
// follow and read the outcome from controller, which holds the actual speed, distance and offset.
class FollowSplineTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The callback fills the fixture's pointers while the scene loads, so they are null until
        // LoadSceneImmediate has run.
        engine::SceneManager::Register(
            "Follow Test",
            [this](engine::Scene& s) {
                GameObject* trackObject = GameObject::CreateIn(s, "Track");
                track = trackObject->AddComponent<CurveTrackManager>();
                first = MakeSpline(s, {0, 0, 0}, {0, 0, 10});
                second = MakeSpline(s, {0, 0, 10}, {0, 0, 30});
                // The link lets the controller run on into the second section at z = 10.
                first->next = second;
                GameObject* mover = GameObject::CreateIn(s, "Mover");
                controller = mover->AddComponent<engine::SplineController>();
                follow = mover->AddComponent<FollowSpline>();
                follow->splineController = controller;
                controller->SetSpline(first, 0.0f);
            },
            1);
        engine::SceneManager::LoadSceneImmediate(1);
        // No hub: the tuning is not there to give the numbers.
        track->curveData = {{first, CurveType::Default, 3.0f, 3.4f},
                            {second, CurveType::Rails, 0.0f, 0.6f}};
        follow->maxSpeed = 20.0f;
        Frames(1);
    }

    static engine::Spline* MakeSpline(engine::Scene& s, Vector3 from, Vector3 to) {
        GameObject* go = GameObject::CreateIn(s, "Spline");
        go->transform().SetPosition(from);
        auto* spline = go->AddComponent<engine::Spline>();
        // Control points are relative to the object, which already stands at from. For the second
        // spline they are 0, 10 and 20 along z, not 10, 20 and 30.
        spline->AddControlPoint(Vector3::zero());
        spline->AddControlPoint((to - from) * 0.5f);
        spline->AddControlPoint(to - from);
        return spline;
    }

    CurveTrackManager* track = nullptr;
    engine::Spline* first = nullptr;
    engine::Spline* second = nullptr;
    engine::SplineController* controller = nullptr;
    FollowSpline* follow = nullptr;
};

TEST_F(FollowSplineTest, SpeedIsClampedToTheRange) {
    follow->SetSpeed(100.0f, 0.15f);
    Frames(15);
    EXPECT_FLOAT_EQ(controller->speed, 20.0f);
    EXPECT_FLOAT_EQ(follow->GetCurrentSpeed(), 20.0f);
    // A negative request is clamped to 0, so the follower stops rather than running backwards.
    follow->SetSpeed(-3.0f, 0.15f);
    Frames(15);
    EXPECT_FLOAT_EQ(controller->speed, 0.0f);
}

TEST_F(FollowSplineTest, ANewSpeedEasesFromTheSpeedReachedSoFar) {
    follow->SetSpeed(10.0f, 1.0f);
    Frames(30);
    float reached = controller->speed;
    ASSERT_GT(reached, 2.0f);
    ASSERT_LT(reached, 8.0f);
    follow->SetSpeed(0.0f, 0.5f);
    Frames(1);
    EXPECT_LT(controller->speed, reached);
    EXPECT_GT(controller->speed, reached * 0.9f);
    float previous = controller->speed;
    // The first request had about half of its second left. Were its tween still alive, it would
    // pull the speed back up towards 10 during these frames.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        EXPECT_LE(controller->speed, previous + 1e-5f) << "the first request came back";
        previous = controller->speed;
    }
    EXPECT_FLOAT_EQ(controller->speed, 0.0f);
}

TEST_F(FollowSplineTest, SteeringStopsAtTheBandAndABandOfZeroLocksIt) {
    Frames(2);  // a physics step reads the band
    ASSERT_FLOAT_EQ(follow->limitX, 3.0f);
    // Two steps of 2 would make 4, but the band holds the offset at 3. The step of -10 then ends
    // at -3 rather than -7.
    follow->MoveX(2.0f);
    follow->MoveX(2.0f);
    EXPECT_FLOAT_EQ(controller->offset, 3.0f);
    follow->MoveX(-10.0f);
    EXPECT_FLOAT_EQ(controller->offset, -3.0f);

    // A narrower band does not pull the runner in until it steers again.
    track->curveData[0].limitX = 1.0f;
    Frames(2);
    EXPECT_FLOAT_EQ(controller->offset, -3.0f);
    // The clamp works on the new sum: -3 + 0.5 = -2.5, which the band of 1 brings to -1.
    follow->MoveX(0.5f);
    EXPECT_FLOAT_EQ(controller->offset, -1.0f);

    track->curveData[0].limitX = 0.0f;
    Frames(2);
    // A band of 0 makes MoveX do nothing. It does not clamp to 0, which would pull the runner to
    // the centre.
    follow->MoveX(0.5f);
    EXPECT_FLOAT_EQ(controller->offset, -1.0f);
}

TEST_F(FollowSplineTest, SetXTweensTheOffsetAndANewOneReplacesIt) {
    follow->SetX(2.0f, 0.5f);
    // Issued while the first tween is still due to run, so a first tween left alive would keep
    // dragging the offset towards 2.
    follow->SetX(-1.0f, 0.2f);
    Frames(20);
    EXPECT_FLOAT_EQ(controller->offset, -1.0f);
}

TEST_F(FollowSplineTest, TheExtraOffsetLiftsWithoutDrifting) {
    controller->distance = 5.0f;
    follow->SetOffsetPosition(Vector3(0, 2, 0));
    // The lift is added to the spline position afresh each frame. If it were added to the last
    // position, y would climb to 4, 6 and so on.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_NEAR(follow->transform()->position().y, 2.0f, 1e-4f);
    }
    follow->SetOffsetPosition(Vector3::zero());
    Frames(1);
    EXPECT_NEAR(follow->transform()->position().y, 0.0f, 1e-4f);
}

TEST_F(FollowSplineTest, TheEndOfASectionIsForwardedWithItsLength) {
    follow->SetSpeed(20.0f, 0.0f);
    Frames(30);  // no subscriber: nothing happens
    std::vector<engine::SplineMoveEvent> seen;
    // Back to 1 unit before the end, which a speed of 20 covers in 0.05 seconds, well within the
    // ten frames.
    controller->SetSpline(first, 9.0f);
    follow->OnEndSpline += [&](const engine::SplineMoveEvent& e) { seen.push_back(e); };
    Frames(10);
    ASSERT_FALSE(seen.empty());
    // The event pairs the spline just entered with the length of the one just left: second, but 10
    // rather than 20.
    EXPECT_EQ(seen[0].spline, second);
    EXPECT_NEAR(seen[0].distance, first->length(), 1e-4f);
    EXPECT_EQ(follow->GetCurrentSpline(), second);
    EXPECT_EQ(follow->GetCurrentSplineType(), CurveType::Rails);
    // The band is refreshed in a physics step, so the new section's 0 may arrive a little after
    // the change.
    Frames(2);
    EXPECT_FLOAT_EQ(follow->limitX, 0.0f);
}

TEST_F(FollowSplineTest, PointsAreTakenInTheSplinesFrame) {
    controller->distance = 4.0f;
    // The point is taken relative to the follower's place on the track: distance 4 plus z 3 gives
    // 7. GetOffSet leaves the distance out and keeps z at 3.
    Vector3 p = follow->GetPositionOnSpline(Vector3(1, 2, 3));
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    EXPECT_NEAR(p.y, 2.0f, 1e-3f);
    EXPECT_NEAR(p.z, 7.0f, 1e-3f);
    Vector3 o = follow->GetOffSet(Vector3(1, 2, 3));
    EXPECT_NEAR(o.x, 1.0f, 1e-3f);
    EXPECT_NEAR(o.z, 3.0f, 1e-3f);
    follow->splineController = nullptr;
    EXPECT_EQ(follow->GetPositionOnSpline(Vector3(1, 2, 3)), Vector3::zero());
    EXPECT_EQ(follow->GetOffSet(Vector3(1, 2, 3)), Vector3::zero());
}

TEST_F(FollowSplineTest, StopFollowHoldsTheObjectWhereItIs) {
    follow->SetSpeed(10.0f, 0.0f);
    Frames(10);
    follow->StopFollow();
    Vector3 at = follow->transform()->position();
    Frames(10);
    EXPECT_EQ(follow->transform()->position(), at);
}

}  // namespace
