/*
 * Checks what a single obstacle does to a runner's calories, state flags and life. Each test
 * places a runner with a chosen calorie count and one or more obstacles by name, then calls
 * GetCollision directly instead of steering the runner into them. Contact ends through Leave,
 * which passes one of the runner's colliders to the obstacle's trigger exit. Effects that take
 * time are read after Frames or Seconds has advanced the game, so the order of contact, waiting
 * and leaving matters in every timed check.
 */
#include "game/gameplay/obstacle.h"
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "game/core/stage.h"
#include "track_fixture.h"

using Type = Obstacle::ObstacleType;

namespace {
class ObstacleTest : public TrackFixture {
  protected:
    // One frame passes before the obstacle is handed back, so tests read its fields only after an
    // update. The name must belong to an object that carries an Obstacle.
    Obstacle* Make(const char* name) {
        Obstacle* o = Place(name)->GetComponent<Obstacle>();
        Frames(1);
        return o;
    }
    // A collider of the runner leaving the obstacle's trigger.
    static void Leave(Obstacle& obstacle, Unit& runner) {
        // OnTriggerExit takes a collider, not a Unit, so a runner without a capsule gets one here;
        // later calls reuse it.
        auto* body = runner.GetComponent<engine::CapsuleCollider>();
        if (!body) body = runner.gameObject()->AddComponent<engine::CapsuleCollider>();
        obstacle.OnTriggerExit(*body);
    }
};
}  // namespace

TEST_F(ObstacleTest, AWeightTakesWeightCaloriesAndShrinksAway) {
    Unit* runner = Runner(120);
    Obstacle* weight = Make("Weight");
    EXPECT_FLOAT_EQ(weight->calories, 50);
    // Taken while the weight still exists: the raw pointer must not be used once the object is
    // gone, but the Ref can still be tested.
    engine::Ref<engine::GameObject> ref(weight->gameObject());

    // The weight takes its calories at once, 120 - 50 = 70, and its collider goes off in the same
    // call; only the removal needs the frames that follow.
    runner->GetCollision(weight->gameObject());
    EXPECT_FLOAT_EQ(runner->currentCalories, 70);
    EXPECT_FALSE(weight->myCollider->enabled());
    Frames(8);
    EXPECT_FALSE(ref);
}

TEST_F(ObstacleTest, ARunningTrackBurnsCaloriesPerSecondUntilTheRunnerLeaves) {
    Unit* runner = Runner(300);
    Obstacle* track = Make("Running Track");
    EXPECT_FLOAT_EQ(track->calories, 40);
    ASSERT_TRUE(track->material);
    EXPECT_EQ(track->material, track->meshRenderer->materials[1]);
    EXPECT_EQ(track->material->shader, "scrolling");

    runner->GetCollision(track->gameObject());
    // At 40 calories a second, one second takes 300 to 260; the tolerance of 1 allows for burning
    // in frame steps.
    Seconds(1.0f);
    EXPECT_NEAR(runner->currentCalories, 260, 1.0f);
    // The belt scrolls towards -v at runningTrackAnimSpeed.
    EXPECT_NEAR(track->material->GetTextureOffset("_MainTex").y,
                -settings->runningTrackAnimSpeed * 1.0f, 0.1f);

    Leave(*track, *runner);
    float left = runner->currentCalories;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(runner->currentCalories, left);
}

// Headless the belt is seen by no one: it stands still and slims as before.
TEST_F(ObstacleTest, AHeadlessRunningTrackSlimsWithoutScrolling) {
    engine::Graphics::Init(engine::GraphicsBackend::Headless, 540, 960);
    Unit* runner = Runner(300);
    Obstacle* track = Make("Running Track");
    runner->GetCollision(track->gameObject());
    Seconds(1.0f);
    EXPECT_NEAR(runner->currentCalories, 260, 1.0f);
    EXPECT_EQ(track->material->GetTextureOffset("_MainTex"), engine::Vector2::zero());
    EXPECT_FALSE(engine::Tweens::IsTweening(track->transform()));
    // The graphics backend is shared by the process, so it is shut down before another test runs.
    engine::Graphics::Shutdown();
}

TEST_F(ObstacleTest, SteppingOntoAnOverlappingRunningTrackKeepsSlimming) {
    Unit* runner = Runner(300);
    // The runner stands at the origin, on the second track only.
    auto* first = Place("Running Track", {2.5f, 0, 0})->GetComponent<Obstacle>();
    auto* second = Place("Running Track")->GetComponent<Obstacle>();
    Frames(1);
    // The second contact begins before the first ends, so the late exit from the first track must
    // not stop the second one's burn: half a second still costs 40 * 0.5 = 20.
    runner->GetCollision(first->gameObject());
    runner->GetCollision(second->gameObject());
    Leave(*first, *runner);
    float left = runner->currentCalories;
    Seconds(0.5f);
    EXPECT_NEAR(runner->currentCalories, left - 20, 1.0f) << "still on the second track";

    Leave(*second, *runner);
    left = runner->currentCalories;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(runner->currentCalories, left);
}

TEST_F(ObstacleTest, ARailCarriesOnlyRunnersAtLeastItsBodyType) {
    struct Case {
        float calories;
        bool rides;
    };
    // Levels: Normal from 200, Fat from 300, VeryFat from 400.
    for (Case c : {Case{250, false}, Case{300, true}, Case{450, true}}) {
        // 250 is below Fat, so that runner dies; 300 sits exactly on the threshold and rides,
        // which shows the limit is inclusive; 450 is a heavier type and rides too.
        Unit* runner = Runner(c.calories);
        Obstacle* rail = Make("Rail");
        ASSERT_EQ(rail->bodyType, BodyType::Fat);
        runner->GetCollision(rail->gameObject());
        EXPECT_EQ(runner->isRailing, c.rides) << c.calories;
        EXPECT_EQ(runner->isDead, !c.rides) << c.calories;
        if (c.rides) {
            Leave(*rail, *runner);
            EXPECT_FALSE(runner->isRailing);
        }
    }
}

TEST_F(ObstacleTest, AHoleKillsOnlyARunnerRidingADoubleRail) {
    Unit* running = Runner(100);
    Obstacle* hole = Make("Hole");
    running->GetCollision(hole->gameObject());
    EXPECT_FALSE(running->isDead);

    Unit* riding = Runner(350);
    // Riding is set by hand, without a rail. The same hole is then hit twice, and only its
    // isFalled flag differs: set, it spares the runner; cleared, it kills.
    riding->isRailing = true;
    hole->isFalled = true;
    riding->GetCollision(hole->gameObject());
    EXPECT_FALSE(riding->isDead);
    hole->isFalled = false;
    riding->GetCollision(hole->gameObject());
    EXPECT_TRUE(riding->isDead);
}

TEST_F(ObstacleTest, ATubeStartsBalanceOnceAndLeavingEndsIt) {
    Unit* runner = Runner(100);
    Obstacle* tube = Make("Tube");
    runner->GetCollision(tube->gameObject());
    EXPECT_TRUE(runner->isBalancing);
    Leave(*tube, *runner);
    EXPECT_FALSE(runner->isBalancing);

    // With isFalled set on the runner, touching the same tube again must not restart the
    // balancing.
    runner->isFalled = true;
    runner->GetCollision(tube->gameObject());
    EXPECT_FALSE(runner->isBalancing);
}

TEST_F(ObstacleTest, AJumpRampThrowsTheRunnerAndStartsItsAnimatorLater) {
    Unit* runner = Runner(100);
    Obstacle* ramp = Make("Jump Ramp");
    auto* animator = ramp->gameObject()->AddComponent<engine::Animator>();
    // Switched off first so that the ramp's enabling it can be seen: still off right after the
    // contact, on within eight frames.
    animator->SetEnabled(false);
    ramp->anim = animator;

    runner->GetCollision(ramp->gameObject());
    EXPECT_TRUE(runner->isJumped);
    EXPECT_FALSE(animator->enabled());
    Frames(8);
    EXPECT_TRUE(animator->enabled());
}

TEST_F(ObstacleTest, TheFinishLineRaisesTheStageFinish) {
    auto* stage = engine::GameObject::Create("stage")->AddComponent<HC::Core::Stage>();
    // A count rather than a flag, so a finish raised twice by one contact would fail the test.
    int finished = 0;
    stage->onFinish += [&] { ++finished; };
    Unit* runner = Runner(100);
    Obstacle* line = Make("Finish Line");
    runner->GetCollision(line->gameObject());
    EXPECT_EQ(finished, 1);
}
