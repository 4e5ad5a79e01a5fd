// The runner's movement modes and section changes, driven by real frames
// along a level built with the level builder.

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/stage.h"
#include "game/track/curve_track_manager.h"
#include "runner_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Loads short levels of chosen section types and lets the real runner cross them frame by frame.
// What happens to it is mostly decided on entering a section, so many tests prepare calories,
// offset or a jump first, then call RunIntoSecondSection and look at the runner's flags. Load has
// to come first, since it provides the runner, the controller and the track instance.
class MovementTest : public RunnerFixture {
  protected:
    // Runs until the runner has entered the second section.
    void RunIntoSecondSection() {
        // The hole-crossing test has already started the run when it gets here, so it relies on a
        // second RunGame leaving the jump in progress alone.
        hub().RunGame();
        engine::Spline* second = CurveTrackManager::instance->curveData[1].curveSpline;
        for (int i = 0; i < 600 && controller().spline() != second; ++i)
            Frames(1);
        ASSERT_EQ(controller().spline(), second);
    }
    // The lean is on the graphic child, not on the runner's own transform, which follows the
    // track.
    float yaw() { return runner().graphic->localEulerAngles().y; }
};

TEST_F(MovementTest, TheRunStartsTheFollowerAndEndsSectionsIntoTheWayRun) {
    Load(StraightLevel({CurveType::Default, CurveType::Default}));
    EXPECT_FLOAT_EQ(controller().speed, 0.0f);
    EXPECT_NEAR(controller().distance, 2.0f, 0.06f);
    EXPECT_FLOAT_EQ(runner().allWay, 40.0f);
    RunIntoSecondSection();
    EXPECT_FLOAT_EQ(controller().speed, tuning().speed);
    // passedWay counts finished sections only, here one of 20 units. The distance on the current
    // section is added when progress is asked for.
    EXPECT_FLOAT_EQ(runner().passedWay, 20.0f);
    EXPECT_NEAR(runner().PlayerProgress(), (20.0f + controller().distance) / 40.0f, 1e-5f);
    EXPECT_FALSE(runner().isDead);
}

TEST_F(MovementTest, ProgressAddsTheDistanceOnTheCurrentSection) {
    Load(StraightLevel({CurveType::Default}, 60.0f));
    runner().passedWay = 40.0f;
    runner().allWay = 100.0f;
    controller().distance = 10.0f;
    // (40 + 10) / 100 = 0.5. The call also stores its result in progress, which the next line
    // reads.
    EXPECT_FLOAT_EQ(runner().PlayerProgress(), 0.5f);
    EXPECT_FLOAT_EQ(runner().progress, 0.5f);
}

// Exactly the Fat level's lower bound rides the double rails; one calorie less falls.
TEST_F(MovementTest, DoubleRailsNeedTheFatLevelsLowerBound) {
    for (float calories : {300.0f, 299.0f}) {
        SCOPED_TRACE(calories);
        Load(StraightLevel({CurveType::Default, CurveType::DoubleRails, CurveType::Default}));
        // The weight has to be set before the run starts, because the rails judge it on entry.
        runner().ChangeCurrentCalories(calories, true);
        RunIntoSecondSection();
        bool rides = calories >= 300.0f;
        EXPECT_EQ(runner().isRailing, rides);
        EXPECT_EQ(runner().isDead, !rides);
        // Steering is locked for the length of the ride, and for a runner that falls it is not.
        EXPECT_EQ(hub().userInput->lockControl, rides);
        if (rides) {
            // Back on a plain section the ride ends and steering comes back.
            engine::Spline* third = CurveTrackManager::instance->curveData[2].curveSpline;
            for (int i = 0; i < 600 && controller().spline() != third; ++i)
                Frames(1);
            EXPECT_FALSE(runner().isRailing);
            EXPECT_FALSE(hub().userInput->lockControl);
        }
    }
}

TEST_F(MovementTest, AHoleWithoutAJumpEndsInAFailOneSecondLater) {
    Load(StraightLevel({CurveType::Default, CurveType::Hole, CurveType::Default}));
    RunIntoSecondSection();
    EXPECT_TRUE(runner().isDead);
    EXPECT_TRUE(runner().isFalled);
    // The fail comes one second after the fall: not yet at 0.9, but done at 0.9 + 0.15 = 1.05.
    Seconds(0.9f);
    EXPECT_FALSE(hub().gameFailed());
    Seconds(0.15f);
    EXPECT_TRUE(hub().gameFailed());
    EXPECT_FALSE(hub().gameIsRunning());
}

TEST_F(MovementTest, AHoleIsCrossedInTheAir) {
    Load(StraightLevel({CurveType::Default, CurveType::Hole, CurveType::Default}));
    hub().RunGame();
    // Take off shortly before the hole.
    for (int i = 0; i < 600 && controller().distance < 16.0f; ++i)
        Frames(1);
    // The jump starts about 4 units before the hole and lasts 1.2 seconds. It must be under way
    // when the section changes, as a runner on the ground dies on entry.
    runner().Jump(2.0f, 1.2f);
    RunIntoSecondSection();
    EXPECT_FALSE(runner().isDead);
    Seconds(0.2f);
    EXPECT_GT(controller().directionDamping, 0.0f);  // the hole's orientation damping
    EXPECT_GT(runner().transform()->position().y, 0.5f);
}

TEST_F(MovementTest, EnteringASectionOutsideItsHitBoxFalls) {
    Load(StraightLevel({CurveType::Default, CurveType::Default}));
    // Written straight to the controller, because steering through MoveX would be clamped to the
    // band.
    controller().offset = 3.5f;  // beyond the 3.4 box of a plain section
    RunIntoSecondSection();
    EXPECT_TRUE(runner().isDead);
}

TEST_F(MovementTest, ASingleRailBalancesAndTheUncheckedTiltThrowsTheRunnerOff) {
    Load(StraightLevel({CurveType::Default, CurveType::Rails, CurveType::Default}, 40.0f));
    // Slightly off centre, yet close enough to catch the rail. Within half a second the ride draws
    // the offset to 0.
    controller().offset = 0.3f;
    RunIntoSecondSection();
    EXPECT_TRUE(runner().isBalancing);
    EXPECT_FALSE(runner().isDead);
    Seconds(0.5f);
    EXPECT_NEAR(controller().speed, tuning().tubeModeMoveSpeed, 1e-3f);
    EXPECT_NEAR(controller().offset, 0.0f, 1e-4f);
    // Nobody drags against the drift: the tilt grows past the limit.
    for (int i = 0; i < 300 && !runner().isDead; ++i)
        Frames(1);
    EXPECT_TRUE(runner().isDead);
    // DeltaAngle goes the short way round, so an angle read as 350 counts as a tilt of 10.
    float tilt = std::fabs(engine::Mathf::DeltaAngle(runner().graphic->localEulerAngles().z, 0));
    EXPECT_GT(tilt, runner().balanceRotationLimit);
}

TEST_F(MovementTest, DraggingAgainstTheTiltKeepsTheBalanceUntilThePlainTrack) {
    Load(StraightLevel({CurveType::Default, CurveType::Rails, CurveType::Default}, 30.0f));
    RunIntoSecondSection();
    ASSERT_TRUE(runner().isBalancing);
    engine::Spline* third = CurveTrackManager::instance->curveData[2].curveSpline;
    for (int i = 0; i < 900 && controller().spline() != third; ++i) {
        // The signed angle tells which way the model leans, and its sign picks the side of the
        // drag.
        float z = engine::Mathf::DeltaAngle(0, runner().graphic->localEulerAngles().z);
        // A rightward drag turns the model by -inputRotateSpeed, a leftward one back.
        runner().Control(true, Vector2(z > 0 ? 0.01f : -0.01f, 0));
        Frames(1);
    }
    EXPECT_FALSE(runner().isDead);
    EXPECT_FALSE(runner().isBalancing);
    // The rail ran at its own speed, so the return to the normal one needs a moment to ease in.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(controller().speed, tuning().speed);
}

TEST_F(MovementTest, TheStagesFinishHandsTheRunnerOver) {
    Load(StraightLevel({CurveType::Default}, 60.0f));
    hub().RunGame();
    // A lean of 20 is planted so that the straightening done by the finish can be seen.
    runner().graphic->SetLocalEulerAngles(Vector3(0, 20, 0));
    HC::Core::Stage::actualStage->Finish();
    EXPECT_TRUE(runner().isFinished);
    Seconds(0.5f);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, yaw()), 0.0f, 1e-3f);
    runner().Control(true, Vector2(0.02f, 0));  // steering no longer leans the model
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, yaw()), 0.0f, 1e-3f);
}

TEST_F(MovementTest, AJumpOnlyOnceAtATimeAndItRestoresTheRunSpeed) {
    Load(StraightLevel({CurveType::Default}, 80.0f));
    hub().RunGame();
    Seconds(0.3f);
    // Slows the run to 4 first. Otherwise the speed check at the end would pass even if landing
    // restored nothing.
    runner().ChangeMove(4.0f, 0.1f, false);
    Seconds(0.3f);
    runner().Jump(2.0f, 0.6f);
    EXPECT_TRUE(runner().isJumped);
    EXPECT_TRUE(runner().anim->GetBool("_onAir"));
    Seconds(0.3f);
    // Taken halfway through the 0.6 second jump, near its top of 2.
    float high = runner().jumpOffset;
    runner().Jump(5.0f, 3.0f);  // ignored
    EXPECT_GT(high, 1.5f);
    // The height reaches the runner through the follower's extra offset, so both values must
    // agree.
    EXPECT_NEAR(runner().followSpline->offsetPosition.y, runner().jumpOffset, 1e-5f);
    // Now 0.7 seconds after take-off, the first jump is over. Had the second been accepted, its 3
    // seconds would still keep the runner in the air.
    Seconds(0.4f);
    EXPECT_FALSE(runner().isJumped);
    EXPECT_FALSE(runner().anim->GetBool("_onAir"));
    EXPECT_NEAR(runner().jumpOffset, 0.0f, 1e-4f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(controller().speed, tuning().speed);
}

TEST_F(MovementTest, SteeringLeansTheModelTowardTheDrag) {
    Load(StraightLevel({CurveType::Default}, 60.0f));
    hub().RunGame();
    Frames(1);
    runner().Control(true, Vector2(0.01f, 0));
    EXPECT_NEAR(yaw(), 1.0f, 1e-3f);
    // One drag does two things: it leans the model and moves the offset by the drag times
    // horizontalSens.
    EXPECT_NEAR(controller().offset, 0.01f * tuning().horizontalSens, 1e-4f);

    // The angle is set by hand before each report, so no check depends on the lean left by the one
    // before.
    runner().graphic->SetLocalEulerAngles(Vector3(0, 20, 0));
    runner().Control(true, Vector2(-0.005f, 0));  // target -rotationLimit
    EXPECT_NEAR(yaw(), 15.0f, 1e-3f);

    // A resting finger straightens twice per report, a lifted one once.
    runner().graphic->SetLocalEulerAngles(Vector3(0, 10, 0));
    runner().Control(true, Vector2(0, 0));
    // Each straightening keeps nine tenths of the lean: 10 becomes 9, and a second one makes 8.1.
    EXPECT_NEAR(yaw(), 8.1f, 1e-3f);
    runner().graphic->SetLocalEulerAngles(Vector3(0, 10, 0));
    runner().Control(false, Vector2(0, 0));
    EXPECT_NEAR(yaw(), 9.0f, 1e-3f);
}

TEST_F(MovementTest, FinishMoveWalksThereAndRaisesOnFinish) {
    Load(StraightLevel({CurveType::Default}, 60.0f));
    int finished = 0;
    runner().onFinish += [&] { ++finished; };
    // The follower has to let go first, or it would keep placing the runner on the spline while
    // FinishMove walks it away.
    runner().followSpline->StopFollow();
    Vector3 to = runner().transform()->position() + Vector3(0, 0, 3);
    runner().FinishMove(to, 0.5f);
    Seconds(0.4f);
    // At 0.4 of the 0.5 seconds the walk is still going, so nothing may be raised yet. At 0.6 the
    // count must be exactly one.
    EXPECT_EQ(finished, 0);
    Seconds(0.2f);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(Vector3::Distance(runner().transform()->position(), to), 0.0f, 1e-3f);
}

}  // namespace
