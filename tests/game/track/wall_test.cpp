/*
 * Sends runners with different calories into a wall that costs 100 and checks who pays, who dies
 * and what happens to the bricks. MakeWall comes first, then RunnerAtWall, then a direct call to
 * Interact in place of a physical collision. Moving counts the bricks that were pushed, which
 * takes a few frames to show in their velocities.
 */
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/gameplay/wall.h"
#include "track_fixture.h"

namespace {
class WallTest : public TrackFixture {
  protected:
    Wall* MakeWall() {
        Wall* wall = Place("Wall", engine::Vector3(0, 0, 5))->GetComponent<Wall>();
        Frames(1);
        return wall;
    }
    // A runner whose model stands at the face of the wall.
    Unit* RunnerAtWall(float calories) {
        Unit* runner = Runner(calories);
        // The wall is at z 5, so the runner stands 0.6 in front of it, with the model raised by 1.
        runner->transform()->SetPosition(engine::Vector3(0, 0, 4.4f));
        runner->graphic->SetLocalPosition(engine::Vector3(0, 1.0f, 0));
        return runner;
    }
    // Only speed along +z counts, so a brick that merely drops is not taken for a scattered one.
    // Null entries are skipped.
    static int Moving(const Wall& wall) {
        int n = 0;
        for (engine::Rigidbody* brick : wall.rgParts)
            if (brick && brick->velocity().z > 0.5f) ++n;
        return n;
    }

    // A unit that is not a Player, so passing it selects the IUnit overload of Interact.
    class Trainer : public IUnit {
      public:
        engine::Vector3 GetPosition() override { return {0, 1, 4.5f}; }
    };
};
}  // namespace

TEST_F(WallTest, OneCalorieShortKillsTheRunnerAndLeavesTheWall) {
    Wall* wall = MakeWall();
    // The cost comes from the fixture's wallCalories; 99 is therefore exactly one short.
    ASSERT_FLOAT_EQ(wall->_loseCalories, 100);
    Unit* runner = RunnerAtWall(99);

    EXPECT_FALSE(wall->Interact(static_cast<Player*>(runner)));
    EXPECT_TRUE(runner->isDead);
    EXPECT_FALSE(wall->isDone);
    EXPECT_FLOAT_EQ(runner->currentCalories, 99);
    EXPECT_TRUE(wall->triggerCollider->enabled());
    for (engine::Rigidbody* brick : wall->rgParts) {
        EXPECT_TRUE(brick->isKinematic());
        // The bricks stay in place but are no longer solid after the failed hit.
        EXPECT_TRUE(brick->GetComponent<engine::Collider>()->isTrigger());
    }
    // A trainer knocked into it still breaks it.
    Trainer trainer;
    // The runner's failure must not use up the wall: the first trainer breaks it, the second call
    // finds it broken.
    EXPECT_TRUE(wall->Interact(&trainer));
    EXPECT_FALSE(wall->Interact(&trainer));
}

TEST_F(WallTest, ExactlyTheCostBreaksTheWallAndLeavesNothingToScatter) {
    Wall* wall = MakeWall();
    Unit* runner = RunnerAtWall(100);
    // Read before the hit, so the check below measures this hit alone.
    int medium = engine::Haptics::count(engine::HapticImpact::Medium);

    EXPECT_TRUE(wall->Interact(static_cast<Player*>(runner)));
    EXPECT_FALSE(runner->isDead);
    EXPECT_TRUE(wall->isDone);
    EXPECT_FLOAT_EQ(runner->currentCalories, 0);
    EXPECT_FLOAT_EQ(runner->totalFatPercent, 0);
    EXPECT_FALSE(wall->triggerCollider->enabled());
    EXPECT_EQ(engine::Haptics::count(engine::HapticImpact::Medium), medium + 1);
    for (engine::Rigidbody* brick : wall->rgParts)
        EXPECT_FALSE(brick->isKinematic());
    // The radius comes from the fatness after paying: 0, so no brick is pushed.
    Frames(2);
    EXPECT_EQ(Moving(*wall), 0);
    EXPECT_FALSE(wall->Interact(static_cast<Player*>(runner)));
}

TEST_F(WallTest, AFatRunnerScattersTheBricksNearIt) {
    Wall* wall = MakeWall();
    Unit* runner = RunnerAtWall(500);  // 400 left: fatness 0.8, radius 1.92
    EXPECT_TRUE(wall->Interact(static_cast<Player*>(runner)));
    EXPECT_FLOAT_EQ(runner->currentCalories, 400);
    Frames(2);
    int moving = Moving(*wall);
    EXPECT_GT(moving, 0);
    // Strictly fewer than all, so bricks outside the radius have to stay still.
    EXPECT_LT(moving, static_cast<int>(wall->rgParts.size()));
}

TEST_F(WallTest, BrokenBricksShrinkAwayAfterFiveSeconds) {
    Wall* wall = MakeWall();
    Unit* runner = RunnerAtWall(150);
    // Taken before the break, because the loops below test the references after the bricks are due
    // to vanish; a reference turns false once its brick is destroyed.
    std::vector<engine::Ref<engine::Rigidbody>> bricks(wall->rgParts.begin(), wall->rgParts.end());
    ASSERT_TRUE(wall->Interact(static_cast<Player*>(runner)));
    Seconds(5.2f);
    for (auto& b : bricks)
        EXPECT_TRUE(b);
    // The bricks must all be there at 5.2 s and all be gone at 5.5 s, which leaves a short span
    // after the five seconds for shrinking.
    Seconds(0.3f);
    for (auto& b : bricks)
        EXPECT_FALSE(b);
}
