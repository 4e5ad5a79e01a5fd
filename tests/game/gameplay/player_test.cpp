// The character base: speed limits, a single death, liveness and free movement.

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/gameplay/game_layers.h"
#include "runner_fixture.h"

namespace {

using engine::Vector3;

// Loads one plain 60-unit section before each test but leaves the run unstarted, so the runner
// already stands on its track while the hub is not running. A test that needs a live run calls
// hub().RunGame() itself.
class PlayerTest : public RunnerFixture {
  protected:
    void SetUp() override {
        RunnerFixture::SetUp();
        Load(StraightLevel({CurveType::Default}, 60.0f));
    }
};

TEST_F(PlayerTest, SpeedIsClampedToTheMaximum) {
    Unit& u = runner();
    u.maxSpeed = 12.0f;
    u.SetSpeed(-3.0f);
    EXPECT_FLOAT_EQ(u.currentSpeed, 0.0f);
    u.SetSpeed(50.0f);
    EXPECT_FLOAT_EQ(u.currentSpeed, 12.0f);
}

TEST_F(PlayerTest, DeathHappensOnceAndNotWhileStopped) {
    Unit& u = runner();
    int deaths = 0;
    u.onDead += [&] { ++deaths; };
    // A stopped runner ignores Dead entirely: neither the flag nor the event changes. Once it is
    // idle, the first call kills it and the second finds it already dead, so the counter stays at
    // 1.
    u.SetMovementState(HC::Core::MovementState::stopped);
    u.Dead(Vector3::forward());
    EXPECT_FALSE(u.isDead);
    EXPECT_EQ(deaths, 0);
    u.SetMovementState(HC::Core::MovementState::idle);
    u.Dead(Vector3::forward());
    u.Dead(Vector3::forward());
    EXPECT_TRUE(u.isDead);
    EXPECT_EQ(deaths, 1);
}

TEST_F(PlayerTest, LivenessCanConsiderTheGame) {
    Unit& u = runner();
    // With true the hub must be running as well, so the same living runner fails before RunGame
    // and passes after it.
    EXPECT_FALSE(u.isActiveAndNotDead(true));
    EXPECT_TRUE(u.isActiveAndNotDead(false));
    hub().RunGame();
    EXPECT_TRUE(u.isActiveAndNotDead(true));
}

TEST_F(PlayerTest, FreeMovementNeedsGroundAndADirection) {
    Unit& u = runner();
    u.followSpline->StopFollow();
    u.maxSpeed = 10.0f;
    u.SetSpeed(10.0f);
    // Away from the track, whose road is a floor once its dressing templates are known.
    u.transform()->SetPosition(Vector3(100, 0, 100));
    Vector3 start = u.transform()->position();
    u.Movement(Vector3::right());  // no floor under the runner yet
    Frames(3);
    EXPECT_EQ(u.transform()->position(), start);

    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(GameLayers::Floor);
    floor->transform().SetPosition(start);
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vector3(20, 0.1f, 20));
    Frames(2);
    // On the floor now, but without a direction: grounding alone must not move it.
    u.Movement(Vector3::zero());
    Frames(2);
    EXPECT_EQ(u.transform()->position(), start);
    EXPECT_TRUE(u._isGrounded);
    u.Movement(Vector3::right());
    Frames(2);
    // One Movement call at speed 10 covers 1 unit, however many frames are waited afterwards.
    EXPECT_NEAR(u.transform()->position().x, start.x + 1.0f, 1e-3f);
    EXPECT_EQ(u.moveDirection, Vector3::right());
}

}  // namespace
