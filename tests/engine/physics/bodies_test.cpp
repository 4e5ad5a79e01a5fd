// Rigid bodies: force modes, explosions, kinematic moves and switches.

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/physics/physics_world.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using BodyTest = PhysicsTest;

// One row of the mode table. The expected x speeds, for mass 2 and a 0.02 s step, are 0.1 for
// Force, 0.2 for Acceleration, 5 for Impulse and 10 for VelocityChange, so no two modes can pass
// for each other within the 1e-4 tolerance.
struct ForceCase {
    ForceMode mode;
    float expectedSpeed;  // after one step, for 10 units along x on a 2 kg body
};

// Indexes by the enumerator's integer value, so the names must keep the order of ForceMode, and a
// new mode needs an entry here or the read runs past the array. gtest uses the result in test
// names, which must be unique and free of spaces and punctuation.
std::string ModeName(ForceMode mode) {
    static const char* const names[] = {"Force", "Acceleration", "Impulse", "VelocityChange"};
    return names[static_cast<int>(mode)];
}

// PhysicsTest is already a gtest fixture, so only WithParamInterface is mixed in. TestWithParam
// would bring a second Test base.
class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityByModeAndMass) {
    GameObject* go = Object("ball", Vector3::zero());
    Sphere(go, 0.5f);
    Rigidbody* rb = Body(go, false, false);
    rb->SetMass(2.0f);
    rb->AddForce(Vector3(10, 0, 0), GetParam().mode);
    EXPECT_EQ(rb->velocity(), Vector3::zero()) << "forces wait for the step";
    Physics::Simulate(0.02f);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-5f);
}

// Force is divided by mass and multiplied by the step, Acceleration skips the mass, Impulse skips
// the step and VelocityChange skips both.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2 * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}),
                         [](const auto& info) { return ModeName(info.param.mode); });

// Expected speed is 10 * (1 - distance / radius), with zero beyond the radius and the full 10 when
// the radius is 0. Distance runs to the body's position and not to the nearest face of its unit
// box: at x = 2 the face is 1.5 away and would give 8.5 instead of 8.
struct ExplosionCase {
    Vector3 bodyPosition;
    float radius;
    float expectedSpeed;
};

class ExplosionTest : public PhysicsTest, public ::testing::WithParamInterface<ExplosionCase> {};

// VelocityChange keeps the box's mass out of the result, so the speed shows the fall-off alone.
TEST_P(ExplosionTest, FallsOffLinearlyToTheRadius) {
    const ExplosionCase& c = GetParam();
    GameObject* go = Object("brick", c.bodyPosition);
    Box(go, Vector3::one());
    Rigidbody* rb = Body(go, false, false);
    rb->AddExplosionForce(10.0f, Vector3::zero(), c.radius, 0.0f, ForceMode::VelocityChange);
    Physics::Simulate(0.02f);
    Vector3 v = rb->velocity();
    EXPECT_NEAR(v.magnitude(), c.expectedSpeed, 1e-3f);
    // A body beyond the radius has no velocity and so no direction to compare. For the others, a
    // dot product above 0.999 allows about 2.6 degrees of error.
    if (c.expectedSpeed > 0) {
        EXPECT_GT(Vector3::Dot(v.normalized(), c.bodyPosition.normalized()), 0.999f)
            << "pushed away from the centre";
    }
}

// Cases are named by index because positions and radii hold characters a gtest name can't.
// Inserting a row in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Distances, ExplosionTest,
    ::testing::Values(ExplosionCase{{2, 0, 0}, 10.0f, 8.0f},    // 1 - 2/10
                      ExplosionCase{{0, 0, 5}, 10.0f, 5.0f},    // half way
                      ExplosionCase{{0, 9, 0}, 10.0f, 1.0f},    // near the edge
                      ExplosionCase{{12, 0, 0}, 10.0f, 0.0f},   // beyond the radius
                      ExplosionCase{{50, 0, 0}, 0.0f, 10.0f},   // radius 0: no fall-off
                      ExplosionCase{{0, 0, 0.5f}, 0.0f, 10.0f}  // radius 0, close
                      ),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The modifier may turn the push upwards but must not weaken it. The brick is 3 from the centre,
// giving 10 * (1 - 3/10) = 7. Measured from a centre lowered by 1, the distance would be 3.16 and
// the speed 6.84, well outside the tolerance.
TEST_F(BodyTest, ExplosionUpwardsModifierLifts) {
    GameObject* go = Object("brick", Vector3(3, 0, 0));
    Box(go, Vector3::one());
    Rigidbody* rb = Body(go, false, false);
    rb->AddExplosionForce(10.0f, Vector3::zero(), 10.0f, 1.0f, ForceMode::VelocityChange);
    Physics::Simulate(0.02f);
    EXPECT_GT(rb->velocity().y, 0.5f);
    EXPECT_NEAR(rb->velocity().magnitude(), 7.0f, 1e-3f) << "fall-off from the real centre";
}

TEST_F(BodyTest, ExplosionAndForcesIgnoreKinematicBodies) {
    GameObject* go = Object("pin", Vector3(1, 0, 0));
    Box(go, Vector3::one());
    Rigidbody* rb = Body(go, true);
    // Radius 0 means full strength at any distance, so the pin stays put because it is kinematic
    // and not because it was out of reach.
    rb->AddExplosionForce(100.0f, Vector3::zero(), 0.0f, 0.0f, ForceMode::Impulse);
    rb->AddForce(Vector3(0, 100, 0), ForceMode::VelocityChange);
    Frames(6);
    EXPECT_EQ(go->transform().position(), Vector3(1, 0, 0));
}

// VelocityChange leaves inertia out of it, and with no angular drag the spin stays at 3 rad/s. Two
// steps turn the wheel 3 * 0.04 = 0.12 rad, about 6.9 degrees.
TEST_F(BodyTest, TorqueSpinsAboutItsAxis) {
    GameObject* go = Object("wheel", Vector3::zero());
    Sphere(go, 0.5f);
    Rigidbody* rb = Body(go, false, false);
    rb->SetAngularDrag(0.0f);
    rb->AddTorque(Vector3(0, 3, 0), ForceMode::VelocityChange);
    Physics::Simulate(0.02f);
    EXPECT_NEAR(rb->angularVelocity().y, 3.0f, 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().x, 0.0f, 1e-4f);
    Physics::Simulate(0.02f);
    EXPECT_NEAR(go->transform().eulerAngles().y, 3.0f * 0.04f * Mathf::Rad2Deg, 0.2f);
}

// The expected drop is 9.81 * 0.0004 * 1275, about 5.00. The exact parabola gives 4.905, and 49
// steps give 4.81, so the 0.02 tolerance pins both the order of integration and the number of
// steps.
TEST_F(BodyTest, GravityFallsAndCanBeTurnedOffOrChanged) {
    GameObject* falling = Object("falling", Vector3(0, 10, 0));
    Sphere(falling, 0.5f);
    Body(falling);
    GameObject* floating = Object("floating", Vector3(5, 10, 0));
    Sphere(floating, 0.5f);
    Body(floating, false, false);
    Seconds(1.0f);
    // 50 steps of semi-implicit Euler: y drop = g * dt^2 * n(n+1)/2.
    EXPECT_NEAR(falling->transform().position().y, 10.0f - 9.81f * 0.0004f * 50 * 51 / 2, 0.02f);
    EXPECT_EQ(floating->transform().position().y, 10.0f);

    Physics::SetGravity(Vector3(0, 9.81f, 0));
    // The ball is falling at about 9.81 by now. Reversed gravity would need the whole next second
    // just to stop it, and it would end below y, so its velocity is cleared first.
    falling->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
    float y = falling->transform().position().y;
    Seconds(1.0f);
    EXPECT_GT(falling->transform().position().y, y) << "gravity changed at run time";
}

TEST_F(BodyTest, AnUnsimulatedWorldStandsStillYetAnswersQueriesAndGoesOnWhenAsked) {
    GameObject* floorGo = Object("floor", Vector3(0, -0.5f, 0));
    Box(floorGo, Vector3(10, 1, 10));
    GameObject* crate = Object("crate", Vector3(0, 3, 0));
    Box(crate, Vector3::one());
    Body(crate);
    auto* log = crate->AddComponent<Recorder>();
    // Short enough to leave the crate in the air: it drops about half a unit from y = 3, while it
    // would touch the floor at y = 0.5. The log must therefore still be empty when the world is
    // paused.
    Seconds(0.3f);
    const Vector3 falling = crate->transform().position();
    ASSERT_LT(falling.y, 3.0f);
    PhysicsWorld* world = SceneManager::GetActiveScene()->FindModule<PhysicsWorld>();
    ASSERT_NE(world, nullptr);
    world->SetSimulated(false);
    // Long enough for the crate to have landed had the world been stepping, as the remaining fall
    // takes about 0.7 s.
    Seconds(2.0f);
    EXPECT_EQ(crate->transform().position(), falling);
    EXPECT_TRUE(log->log.empty()) << "no step, no contact";
    RaycastHit hit;
    // The ray comes straight down from y = 10, so it meets the crate at its paused height before
    // the floor beneath it.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->gameObject(), crate);
    world->SetSimulated(true);
    Seconds(2.0f);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    // The whole log is compared, so the landing must be reported once, and nothing may be left
    // over from the pause.
    EXPECT_EQ(log->log, std::vector<std::string>{"collision enter:floor"});
}

TEST_F(BodyTest, FrozenRotationDoesNotTurn) {
    GameObject* go = Object("runner", Vector3::zero());
    Box(go, Vector3::one());
    Rigidbody* rb = Body(go, false, false);
    rb->SetFreezeRotation(true);
    rb->AddTorque(Vector3(5, 5, 5), ForceMode::VelocityChange);
    // The push shows that the body is being stepped. Without it, an unchanged rotation could also
    // mean that nothing ran.
    rb->AddForce(Vector3(1, 0, 0), ForceMode::VelocityChange);
    Frames(12);
    EXPECT_EQ(go->transform().rotation(), Quaternion::identity());
    EXPECT_GT(go->transform().position().x, 0.1f);
}

// MovePosition and MoveRotation only set a target, which the next step carries out. The sweep
// gives a velocity of 1 / 0.02 = 50 along x, and that must not carry over: a second step without a
// new target would otherwise move the body one more unit.
TEST_F(BodyTest, KinematicBodyMovesByMovePositionAtTheNextStep) {
    GameObject* go = Object("runner", Vector3::zero());
    Box(go, Vector3::one());
    Rigidbody* rb = Body(go, true);
    rb->MovePosition(Vector3(1, 2, 3));
    rb->MoveRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(go->transform().position(), Vector3::zero());
    Physics::Simulate(0.02f);
    Vector3 p = go->transform().position();
    EXPECT_NEAR(Vector3::Distance(p, Vector3(1, 2, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(go->transform().eulerAngles().y, 90.0f, 0.01f);
    EXPECT_NEAR(rb->velocity().x, 1.0f / 0.02f, 0.01f) << "velocity is the sweep over the step";
    Physics::Simulate(0.02f);
    EXPECT_NEAR(Vector3::Distance(go->transform().position(), p), 0.0f, 1e-5f)
        << "stays there without gravity";
}

TEST_F(BodyTest, KinematicBodyPushesDynamicOne) {
    GameObject* floorGo = Object("floor", Vector3(0, -0.5f, 0));
    Box(floorGo, Vector3(40, 1, 40));
    GameObject* pusher = Object("pusher", Vector3(-2, 0.5f, 0));
    Box(pusher, Vector3::one());
    Rigidbody* rb = Body(pusher, true);
    GameObject* crate = Object("crate", Vector3(0, 0.5f, 0));
    Box(crate, Vector3(0.9f, 0.9f, 0.9f));
    Body(crate);
    // The pusher goes from x = -2 to x = 1 in steps of 0.05. Its front face reaches the crate's
    // near side at -0.45 around step 21 and ends at 1.5, so a crate that is pushed along ends well
    // past 0.5.
    for (int i = 1; i <= 60; ++i) {
        rb->MovePosition(Vector3(-2 + i * 0.05f, 0.5f, 0));
        Physics::Simulate(0.02f);
    }
    EXPECT_GT(crate->transform().position().x, 0.5f);
}

// A kinematic body that stays put rests with what lies on it, and moving
// again wakes them: a crate on a lift sleeps, then rides it down.
TEST_F(BodyTest, WhatRestsOnAStillKinematicBodyWakesWhenItMoves) {
    GameObject* lift = Object("lift", Vector3(0, -0.5f, 0));
    Box(lift, Vector3(4, 1, 4));
    Rigidbody* platform = Body(lift, true);
    GameObject* crate = Object("crate", Vector3(0, 1, 0));
    Box(crate, Vector3::one());
    Rigidbody* rb = Body(crate);
    Seconds(4.0f);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    EXPECT_TRUE(rb->IsSleeping());
    // The lift sinks 2 units in 50 steps, putting its top at -2 and a riding crate at about -1.5.
    // A crate that slept on would hang at 0.5. Awake, it falls behind at first, then catches up,
    // since free fall covers about 5 units in that second.
    for (int i = 1; i <= 50; ++i) {
        platform->MovePosition(Vector3(0, -0.5f - i * 0.04f, 0));
        Physics::Simulate(0.02f);
    }
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(crate->transform().position().y, -1.0f) << "it rode the lift down";
}

TEST_F(BodyTest, SwitchingKinematicToDynamicMakesItFall) {
    GameObject* go = Object("bone", Vector3(0, 5, 0));
    Box(go, Vector3::one());
    Rigidbody* rb = Body(go, true);
    Seconds(0.5f);
    EXPECT_EQ(go->transform().position().y, 5.0f);
    rb->SetIsKinematic(false);
    Seconds(0.5f);
    EXPECT_LT(go->transform().position().y, 4.0f);
    // The body is falling at about 4.9 here, so the switch has to drop that velocity as well as
    // stop gravity from acting.
    rb->SetIsKinematic(true);
    float y = go->transform().position().y;
    Seconds(0.5f);
    EXPECT_EQ(go->transform().position().y, y) << "kinematic again: held";
    EXPECT_EQ(rb->velocity(), Vector3::zero());
}

TEST_F(BodyTest, DynamicBodyRestsOnFloorAndFallsAsleep) {
    GameObject* floorGo = Object("floor", Vector3(0, -0.5f, 0));
    Box(floorGo, Vector3(10, 1, 10));
    GameObject* go = Object("crate", Vector3(0, 2, 0));
    Box(go, Vector3::one());
    Rigidbody* rb = Body(go);
    Seconds(4.0f);
    EXPECT_NEAR(go->transform().position().y, 0.5f, 0.03f);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce(Vector3(0, 5, 0), ForceMode::VelocityChange);
    // The wake-up shows right at the call, although the velocity change itself waits for the step.
    EXPECT_FALSE(rb->IsSleeping());
    Frames(6);
    EXPECT_GT(go->transform().position().y, 0.7f);
}

// The step must take up the new transform before it integrates: 10 + 1 * 0.02 = 10.02. If the
// body's own pose won, x would be 0.04.
TEST_F(BodyTest, TeleportingTheTransformMovesTheBody) {
    GameObject* go = Object("crate", Vector3::zero());
    Box(go, Vector3::one());
    Rigidbody* rb = Body(go, false, false);
    rb->SetVelocity(Vector3(1, 0, 0));
    Physics::Simulate(0.02f);
    go->transform().SetPosition(Vector3(10, 0, 0));
    Physics::Simulate(0.02f);
    EXPECT_NEAR(go->transform().position().x, 10.02f, 1e-4f) << "keeps its velocity";
}

// The root has no collider, and the body is made before its children's. Two equal spheres at x =
// -1 and x = 3 put the centre of mass at 1, away from the root's origin.
TEST_F(BodyTest, ChildCollidersFormOneBodyWithItsCentreOfMass) {
    GameObject* root = Object("dumbbell", Vector3::zero());
    Rigidbody* rb = Body(root, false, false);
    GameObject* left = GameObject::Create("left", &root->transform());
    left->transform().SetLocalPosition(Vector3(-1, 0, 0));
    Sphere(left, 0.5f);
    GameObject* right = GameObject::Create("right", &root->transform());
    right->transform().SetLocalPosition(Vector3(3, 0, 0));
    Sphere(right, 0.5f);
    // The colliders were added after the body, so a sync comes before the mass centre and the
    // attachment are read.
    Physics::SyncTransforms();
    EXPECT_NEAR(Vector3::Distance(rb->worldCenterOfMass(), Vector3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(left->GetComponent<Collider>()->attachedRigidbody(), rb);
    rb->SetVelocity(Vector3(0, 0, 1));
    Physics::Simulate(0.02f);
    EXPECT_NEAR(right->transform().position().z, 0.02f, 1e-4f) << "children move with the body";
    EXPECT_NEAR(right->transform().position().x, 3.0f, 1e-4f);
}

// A collider that moves looks for its body again only after a change that
// may give it another one; each such change is still noticed: a new parent,
// a body made, destroyed or attached ready-made, and the world taking a body
// out. "loose" sits on "holder" (no body) beside "carrier" (a body); the
// sync before each change has settled everything, and the collider moves
// after it.
TEST_F(BodyTest, AMovedColliderNoticesEveryChangeThatGivesItAnotherBody) {
    struct Setup {
        GameObject* carrier;
        GameObject* holder;
        GameObject* loose;
    };
    // The change runs on a synced scene and must leave "loose" alive with its collider, because
    // the test moves it and casts a ray at it afterwards.
    struct Case {
        const char* name;
        std::function<void(Setup&)> change;
        const char* body;  // whose body the collider belongs to after, or "" for none
    };
    const Case cases[] = {
        {"nothing", [](Setup&) {}, ""},
        {"a new parent with a body",
         [](Setup& s) { s.holder->transform().SetParent(&s.carrier->transform()); }, "carrier"},
        {"a body made on the holder", [](Setup& s) { Body(s.holder, false, false); }, "holder"},
        {"a ready-made body attached to the holder",
         [](Setup& s) {
             auto made = std::make_unique<Rigidbody>();
             made->SetUseGravity(false);
             // This sync uses up any notice given when the body was constructed, so the attaching
             // itself has to make the collider look again.
             Physics::SyncTransforms();  // made before a sync, attached after it
             s.holder->AddComponentInstance(std::move(made));
         },
         "holder"},
        {"a disabled body destroyed ahead of an enabled one",
         [](Setup& s) { DestroyImmediate(s.holder->GetComponents<Rigidbody>()[0]); }, "holder"},
        {"the parent's body destroyed",
         [](Setup& s) {
             s.holder->transform().SetParent(&s.carrier->transform());
             Physics::SyncTransforms();
             // Moving and syncing here settles the collider on the carrier's body first, so the
             // case tests losing a body already found.
             s.loose->transform().SetLocalPosition(Vector3(0, 0.5f, 0));
             Physics::SyncTransforms();
             DestroyImmediate(s.carrier->GetComponent<Rigidbody>());
         },
         ""},
        {"the parent's body disabled",
         [](Setup& s) {
             s.holder->transform().SetParent(&s.carrier->transform());
             Physics::SyncTransforms();
             s.loose->transform().SetLocalPosition(Vector3(0, 0.5f, 0));
             Physics::SyncTransforms();
             // The component stays on the carrier, but a disabled body must no longer claim the
             // collider.
             s.carrier->GetComponent<Rigidbody>()->SetEnabled(false);
         },
         ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Runtime::ResetForTests();
        Setup s;
        s.carrier = Object("carrier", Vector3::zero());
        Sphere(s.carrier, 0.5f);
        Body(s.carrier, false, false);
        s.holder = Object("holder", Vector3(4, 0, 0));
        // The extra setup is chosen by the case's name, so renaming that case also means changing
        // this prefix. The disabled body is made first because the case destroys element 0 and
        // expects the enabled one to take over.
        if (std::string(k.name).starts_with("a disabled body")) {
            Body(s.holder, false, false)->SetEnabled(false);
            Body(s.holder, false, false);
        }
        s.loose = GameObject::Create("loose", &s.holder->transform());
        Sphere(s.loose, 0.5f);
        Physics::SyncTransforms();
        k.change(s);
        Physics::SyncTransforms();
        s.loose->transform().SetLocalPosition(Vector3(0, 1, 0));  // it moves
        Physics::SyncTransforms();
        RaycastHit hit;
        // The ray runs down at x = 4 from 5 above the collider, clear of the carrier's sphere at
        // the origin. The hit reports the body that the physics world has on record for the
        // collider.
        ASSERT_TRUE(Physics::Raycast(s.loose->transform().position() + Vector3(0, 5, 0),
                                     Vector3(0, -1, 0), hit, 10.0f));
        EXPECT_EQ(hit.collider, s.loose->GetComponent<Collider>());
        // No body becomes an empty string, matching the "" in the table.
        EXPECT_EQ(hit.rigidbody ? hit.rigidbody->gameObject()->name() : std::string(), k.body);
    }
}

// An object kept across loads takes its collider and body over to the kept
// scene's world, whether it goes at once or after stepping a while, and its
// old world forgets them: it falls on through the floor left behind.
TEST_F(BodyTest, ABodyKeptAcrossLoadsGoesOverToTheKeptScenesWorld) {
    // With 0 the object moves over before any frame has run; with 30 its old world has already
    // stepped it.
    for (int framesBefore : {0, 1, 30}) {
        SCOPED_TRACE(framesBefore);
        Runtime::ResetForTests();
        Box(Object("floor", Vector3(0, -0.5f, 0)), Vector3(20, 1, 20));
        GameObject* kept = Object("kept", Vector3(0, 1, 0));
        Box(kept, Vector3(1, 1, 1));
        Body(kept);
        Frames(framesBefore);
        // Taken before the move so that the old world can still be asked for its counts. Its scene
        // is not unloaded in this test.
        PhysicsWorld& old = SceneManager::GetActiveScene()->GetModule<PhysicsWorld>();
        DontDestroyOnLoad(kept);
        Frames(2);  // a fixed step
        PhysicsWorld* keptWorld = SceneManager::persistentScene().FindModule<PhysicsWorld>();
        ASSERT_NE(keptWorld, nullptr);
        EXPECT_EQ(keptWorld->colliderCount(), 1);
        EXPECT_EQ(keptWorld->bodyCount(), 1);
        EXPECT_EQ(old.colliderCount(), 1) << "the floor alone";
        EXPECT_EQ(old.bodyCount(), 0);
        Seconds(1.5f);
        // The old floor would hold the box at y = 0.5, so a height below -2 means it no longer
        // collides with it.
        EXPECT_LT(kept->transform().position().y, -2.0f);
        // The query has to reach the kept scene's world while another scene is active, and it must
        // list the collider once.
        auto found = Physics::OverlapSphere(kept->transform().position(), 0.2f);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->gameObject(), kept);
    }
}

TEST_F(BodyTest, SameSceneRunsTheSameTwice) {
    // Each run resets the runtime and builds its own scene. It returns positions and not objects,
    // because the next reset ends the pointers' use.
    auto run = [] {
        Runtime::ResetForTests();
        GameObject* floorGo = Object("floor", Vector3(0, -0.5f, 0));
        Box(floorGo, Vector3(20, 1, 20));
        std::vector<GameObject*> bricks;
        for (int i = 0; i < 12; ++i) {
            // Bricks stand in three rows of four, with 0.02 gaps sideways and rows 0.5 apart.
            // Brick 5 is in column 1, row 1, at (0.52, 0.76).
            GameObject* b = Object("brick", Vector3((i % 4) * 0.52f, 0.26f + (i / 4) * 0.5f, 0));
            Box(b, Vector3(0.5f, 0.5f, 0.5f));
            bricks.push_back(b);
            // Every brick lies within 1.5 of the blast, well inside its radius of 5, so all twelve
            // are thrown and collide. A difference in the order of contacts would soon spread into
            // the final positions.
            Body(b)->AddExplosionForce(20, Vector3(0.8f, 0.5f, -1), 5, 1, ForceMode::Impulse);
        }
        Seconds(1.5f);
        std::vector<Vector3> out;
        for (GameObject* b : bricks)
            out.push_back(b->transform().position());
        return out;
    };
    auto first = run();
    auto second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "brick " << i;
}

}  // namespace
}  // namespace physics_test
