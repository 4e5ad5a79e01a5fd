// A failed run revived: the runner gets up again on the track, past what
// killed it, waits for the run to start again and runs on — and can still die.

#include "engine/physics/collider.h"
#include "runner_fixture.h"

namespace {

class ReviveRunTest : public RunnerFixture {
  protected:
    void RunUntilFailed() {
        hub().RunGame();
        for (int i = 0; i < 900 && !hub().gameFailed(); ++i)
            Frames(1);
        ASSERT_TRUE(runner().isDead);
        ASSERT_TRUE(hub().gameFailed());
    }
    // The revive as the game runs it: the hub's revive, then the game manager
    // setting the hub back to waiting while the screen is black.
    void Revive() {
        hub().Revive();
        Seconds(0.35f);
        hub().SetGameIsRunning(false);
        Seconds(0.3f);
    }
    // The runner stands still until the run starts, then runs on alive.
    void ExpectWaitingThenRunning() {
        const float z = runner().transform()->position().z;
        Seconds(0.5f);
        EXPECT_NEAR(runner().transform()->position().z, z, 1e-3f) << "waits for the start";
        hub().RunGame();
        Seconds(1.0f);
        EXPECT_GT(runner().transform()->position().z, z + 2.0f);
        EXPECT_FALSE(runner().isDead);
        EXPECT_FALSE(hub().gameFailed());
    }
};

TEST_F(ReviveRunTest, AfterAHoleTheRunnerGetsUpOnTheNextPlainSection) {
    Load(StraightLevel({CurveType::Default, CurveType::Hole, CurveType::Default}));
    RunUntilFailed();
    Revive();
    EXPECT_FALSE(runner().isDead);
    EXPECT_FALSE(runner().isFalled);
    EXPECT_TRUE(runner().collider->enabled());
    EXPECT_EQ(controller().spline(), CurveTrackManager::instance->curveData[2].curveSpline);
    EXPECT_NEAR(controller().offset, 0.0f, 1e-4f);
    EXPECT_GT(runner().PlayerProgress(), 2.0f / 3.0f) << "the skipped hole counts as run";
    ExpectWaitingThenRunning();
}

TEST_F(ReviveRunTest, AThinRunnerGetsUpBeyondTheWallAndCanDieAgain) {
    LoadWithWall();
    RunUntilFailed();
    const float diedAt = runner().transform()->position().z;
    EXPECT_LT(diedAt, 16.0f);
    Revive();
    EXPECT_GT(runner().transform()->position().z, 17.0f) << "on the far side of the wall";
    ExpectWaitingThenRunning();

    runner().Dead(engine::Vector3::zero());
    EXPECT_TRUE(runner().isDead);
    Seconds(1.1f);
    EXPECT_TRUE(hub().gameFailed());
}

// A start pressed while the screen is still black, before the runner is up
// again, must not leave it standing with the run going on.
TEST_F(ReviveRunTest, AStartPressedDuringTheFadeRunsOnOnceTheRunnerIsUp) {
    Load(StraightLevel({CurveType::Default, CurveType::Hole, CurveType::Default}));
    RunUntilFailed();
    hub().Revive();
    Seconds(0.35f);
    hub().SetGameIsRunning(false);
    hub().RunGame();  // the start control, pressed at once
    Seconds(0.3f);
    const float z = runner().transform()->position().z;
    Seconds(1.0f);
    EXPECT_GT(runner().transform()->position().z, z + 2.0f);
    EXPECT_FALSE(runner().isDead);
}

}  // namespace
