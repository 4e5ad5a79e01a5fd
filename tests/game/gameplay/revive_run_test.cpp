// A failed run revived: the runner gets up again on the track, past what
// killed it and free to steer, waits while the hub is not running and runs on
// when it runs again (no second start) — and can still die or finish.

#include "engine/physics/collider.h"
#include "runner_fixture.h"

namespace {

class ReviveRunTest : public RunnerFixture {
  protected:
    void RunUntilFailed() {
        CountRunStarts();
        hub().RunGame();
        for (int i = 0; i < 900 && !hub().gameFailed(); ++i)
            Frames(1);
        ASSERT_TRUE(runner().isDead);
        ASSERT_TRUE(hub().gameFailed());
    }
    // The revive as the game runs it: the hub's revive, the game manager
    // setting the hub back to waiting while the screen is black, the runner
    // getting up during the black.
    void Revive() {
        hub().Revive();
        Seconds(0.35f);
        hub().SetGameIsRunning(false);
        Seconds(0.3f);
    }
    // The runner stands still until the hub runs again (the game manager
    // resumes it once the screen clears), then runs on alive.
    void ExpectWaitingThenRunning() {
        const float z = runner().transform()->position().z;
        const int starts = runStarts;
        Seconds(0.5f);
        EXPECT_NEAR(runner().transform()->position().z, z, 1e-3f) << "waits for the screen";
        hub().ResumeGame();
        Seconds(1.0f);
        EXPECT_GT(runner().transform()->position().z, z + 2.0f);
        EXPECT_FALSE(runner().isDead);
        EXPECT_FALSE(hub().gameFailed());
        EXPECT_EQ(runStarts, starts) << "the same run goes on";
    }
    void CountRunStarts() {
        hub().onGameRunned += [this] { ++runStarts; };
    }
    int runStarts = 0;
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

// A heavier trainer kicks the runner down and locks its steering; the
// revived runner steers again.
TEST_F(ReviveRunTest, AfterATrainersKickTheRevivedRunnerSteersAgain) {
    Load(StraightLevel({CurveType::Default}, 80.0f));
    CountRunStarts();
    hub().RunGame();
    Seconds(0.5f);
    runner().ChangeMove(0.0f, 0.15f, true);  // what losing to a trainer does
    runner().Dead(engine::Vector3::zero());
    Seconds(1.2f);
    ASSERT_TRUE(hub().gameFailed());
    ASSERT_TRUE(hub().userInput->lockControl);
    Revive();
    EXPECT_FALSE(hub().userInput->lockControl);
    hub().ResumeGame();
    Seconds(0.5f);
    const float before = controller().offset;
    runner().Control(true, {0.05f, 0.0f});
    EXPECT_NE(controller().offset, before) << "a drag moves the runner sideways";
}

// Speed changes after the fall (a jump landing, a section's end) do not
// carry the body on: it gets up just past where it fell, before the finish.
TEST_F(ReviveRunTest, AFallenRunnerStaysWhereItFell) {
    Load(StraightLevel({CurveType::Default}, 80.0f));
    hub().RunGame();
    Seconds(1.0f);
    runner().Jump(1.0f, 0.6f);
    Seconds(0.1f);
    runner().Dead(engine::Vector3::zero());
    const float fellAt = runner().transform()->position().z;
    Seconds(1.5f);  // the jump has landed meanwhile
    runner().LoseWeightEnd();
    Seconds(1.0f);
    EXPECT_LT(runner().transform()->position().z, fellAt + 2.0f) << "no drift after the fall";
    Revive();
    EXPECT_LT(runner().transform()->position().z, fellAt + 7.0f);
}

// A fall just before the finish line: the runner gets up before the line,
// never past it, so the level can still be finished.
TEST_F(ReviveRunTest, AFallJustBeforeTheFinishLineGetsUpBeforeIt) {
    Content::RegisterTrackTemplates();
    LevelData level = StraightLevel({CurveType::Default}, 60.0f);
    PlacementData line;
    line.name = "finish line";
    line.distance = 30.0f;
    line.templates = {"Finish Line"};
    level.sections[0].objects.push_back(line);
    Load(level);
    hub().RunGame();
    while (controller().distance < 27.5f)
        Frames(1);
    runner().Dead(engine::Vector3::zero());
    Seconds(1.2f);
    ASSERT_TRUE(hub().gameFailed());
    Revive();
    EXPECT_FALSE(runner().isDead);
    EXPECT_LT(controller().distance, 30.0f - 1.0f) << "before the line, to run through it";
    EXPECT_GT(controller().distance, 26.0f);
}

}  // namespace
