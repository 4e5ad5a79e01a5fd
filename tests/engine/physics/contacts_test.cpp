// Contact and trigger callbacks, and the layer collision matrix.

#include "physics_fixture.h"

namespace physics_test {
namespace {

using ContactTest = PhysicsTest;
using Log = std::vector<std::string>;

// A mover travels along x from -4 to 4 through a still object at the origin,
// moved through its Transform one frame at a time as the spline follower does.
struct PassCase {
    // Becomes the suffix of the generated test name, so each label must be unique and hold only
    // letters, digits or underscores.
    const char* label;
    bool moverTrigger;
    bool stillTrigger;
};

// Joins the physics fixture to a parameter source, which is what lets TEST_P run its body once per
// PassCase.
class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

// The still box reaches 0.5 from the origin and the capsule's radius is 0.3, so with the capsule
// upright they overlap for x between about -0.8 and 0.8, near i = 32 to 48. Both sides must log
// one enter and one exit, whichever of them is the trigger.
TEST_P(TriggerPassTest, KinematicAndStaticMeetOnceEachWay) {
    const PassCase& c = GetParam();
    GameObject* still = Object("still", Vector3::zero());
    Box(still, Vector3::one(), c.stillTrigger);
    auto* stillLog = still->AddComponent<Recorder>();
    GameObject* mover = Object("mover", Vector3(-4, 0, 0));
    auto* capsule = mover->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetIsTrigger(c.moverTrigger);
    Body(mover, true);
    auto* moverLog = mover->AddComponent<Recorder>();

    Log entered, both;
    for (int i = 0; i <= 80; ++i) {
        // The position is worked out from i rather than added up, so rounding errors don't gather
        // and i = 40 lands on the origin.
        mover->transform().SetPosition(Vector3(-4.0f + i * 0.1f, 0, 0));
        Frames(1);
        // Copied at the midpoint, deep inside the overlap. It shows that the enter came on the way
        // in and was neither repeated nor followed by an exit while the overlap lasted.
        if (i == 40) entered = moverLog->log;
    }
    EXPECT_EQ(entered, Log{"trigger enter:still"});
    EXPECT_EQ(moverLog->log, (Log{"trigger enter:still", "trigger exit:still"}));
    EXPECT_EQ(stillLog->log, (Log{"trigger enter:mover", "trigger exit:mover"}));
}

// A pair with neither side a trigger is left out: a kinematic solid against a static solid reports
// nothing, which the next test covers.
INSTANTIATE_TEST_SUITE_P(Pairs, TriggerPassTest,
                         ::testing::Values(PassCase{"RunnerThroughStaticTrigger", false, true},
                                           PassCase{"MovingTriggerOverStaticSolid", true, false},
                                           PassCase{"MovingTriggerThroughStaticTrigger", true,
                                                    true}),
                         [](const auto& info) { return std::string(info.param.label); });

// Only a has a recorder, and it overlaps both others. b and c also overlap each other, a static
// trigger against a kinematic body, but nothing here listens to that pair.
TEST_F(ContactTest, StaticAgainstStaticAndKinematicSolidsStayQuiet) {
    GameObject* a = Object("a", Vector3::zero());
    Box(a, Vector3::one());
    auto* aLog = a->AddComponent<Recorder>();
    GameObject* b = Object("b", Vector3(0.5f, 0, 0));
    Box(b, Vector3::one(), true);  // static trigger over a static solid
    GameObject* c = Object("c", Vector3(0, 0.5f, 0));
    Box(c, Vector3::one());
    Body(c, true);  // kinematic solid on a static solid
    Frames(10);
    EXPECT_TRUE(aLog->log.empty());
}

// The trigger event reaches both the object that holds the collider and the parent that holds the
// body. The food is told of the collider's object, "model", and not of the body's, "runner".
TEST_F(ContactTest, BodyOnParentHearsTriggersOfChildCollider) {
    GameObject* food = Object("food", Vector3(0, 0, 3));
    Sphere(food, 0.5f, true);
    GameObject* runner = Object("runner", Vector3::zero());
    Body(runner, true);
    auto* runnerLog = runner->AddComponent<Recorder>();
    GameObject* model = GameObject::Create("model", &runner->transform());
    model->AddComponent<CapsuleCollider>();
    auto* modelLog = model->AddComponent<Recorder>();
    auto* foodLog = food->AddComponent<Recorder>();
    // 18 moves of 0.2 bring the runner to z = 3.6. The food's far edge is at 3.5, so only the
    // capsule's own width keeps them overlapping, and no exit is expected.
    for (int i = 0; i < 18; ++i) {  // ends inside the food
        runner->transform().Translate(Vector3(0, 0, 0.2f), Space::World);
        Frames(1);
    }
    EXPECT_EQ(runnerLog->log, Log{"trigger enter:food"});
    EXPECT_EQ(modelLog->log, Log{"trigger enter:food"});
    EXPECT_EQ(foodLog->log, Log{"trigger enter:model"});
}

// A body made of several colliders: only the part inside the zone meets it,
// and surfaces meeting exactly count as inside, a hair apart as outside.
TEST_F(ContactTest, TriggerMeetsOnlyThePartOfABodyInsideIt) {
    // One kinematic body carries two child shapes, at x = -2 and x = 2. The zone lies on the
    // right, so the left box must never appear in its log.
    GameObject* runner = Object("runner", Vector3::zero());
    Body(runner, true);
    GameObject* left = GameObject::Create("left", &runner->transform());
    left->transform().SetLocalPosition(Vector3(-2, 0, 0));
    Box(left, Vector3::one());
    GameObject* right = GameObject::Create("right", &runner->transform());
    right->transform().SetLocalPosition(Vector3(2, 0, 0));
    Sphere(right, 0.5f);
    GameObject* zone = Object("zone", Vector3(3.5f + 1e-3f, 0, 0));
    Box(zone, Vector3(2, 2, 2), true);  // its near face 0.001 beyond the sphere
    auto* zoneLog = zone->AddComponent<Recorder>();
    Frames(2);
    EXPECT_TRUE(zoneLog->log.empty());
    // The sphere's edge moves from 2.5 to 2.51, past the zone's face at 2.501, so a shift of 0.01
    // is enough to begin the touch.
    runner->transform().SetPosition(Vector3(0.01f, 0, 0));
    Frames(2);
    EXPECT_EQ(zoneLog->log, Log{"trigger enter:right"});
}

// The runner sits inside the trigger and never moves, so every change in the log comes from
// switching the collider off and on.
TEST_F(ContactTest, DisabledTriggerReportsNoExitAndCanBeEnteredAgain) {
    GameObject* track = Object("track", Vector3::zero());
    auto* trigger = Box(track, Vector3(4, 4, 4), true);
    GameObject* runner = Object("runner", Vector3::zero());
    Box(runner, Vector3::one());
    Body(runner, true);
    auto* log = runner->AddComponent<Recorder>();
    Frames(3);
    // Disabling must forget the touch silently. If it were remembered, enabling the trigger again
    // would look like staying and the second enter would be missing.
    trigger->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(log->log, Log{"trigger enter:track"});
    trigger->SetEnabled(true);
    Frames(3);
    EXPECT_EQ(log->log, (Log{"trigger enter:track", "trigger enter:track"}));
}

// A body at rest in a trigger is answered from the last step: it must still
// be seen to stay, to enter when its shape grows into the trigger without
// moving, and to leave when it moves away.
TEST_F(ContactTest, ABodyAtRestByATriggerIsSeenAnewWhenItGrowsOrMoves) {
    GameObject* zone = Object("zone", Vector3::zero());
    Box(zone, Vector3(2, 2, 2), true);
    // By the zone's corner: their bounds overlap, the shapes do not.
    GameObject* brick = Object("brick", Vector3(1.3f, 1.3f, 0));
    // The zone's edge nearest the sphere is at (1, 1), about 0.424 from the centre at (1.3, 1.3).
    // Radius 0.35 falls short of it and 0.45 passes it, while the bounds overlap either way, since
    // 1.3 - 0.35 = 0.95 is below 1.
    auto* shape = Sphere(brick, 0.35f);
    Body(brick, true);
    auto* log = brick->AddComponent<Recorder>();
    // Time for the body to come to rest, so that the later changes act on a settled pair and not
    // on one just created.
    Seconds(0.5f);
    EXPECT_TRUE(log->log.empty());
    shape->SetRadius(0.45f);
    Frames(2);
    EXPECT_EQ(log->log, Log{"trigger enter:zone"});
    brick->transform().SetPosition(Vector3(0.5f, 0, 0));
    Seconds(1.0f);
    EXPECT_EQ(log->log, Log{"trigger enter:zone"}) << "staying is no new touch";
    brick->transform().SetPosition(Vector3(3, 0, 0));
    Frames(2);
    EXPECT_EQ(log->log, (Log{"trigger enter:zone", "trigger exit:zone"}));
}

// A static trigger's bounds are measured again only when it moves: moved
// onto a body at rest it meets it, moved on it leaves it.
TEST_F(ContactTest, AStaticTriggerMovedOverABodyAtRestMeetsAndLeavesIt) {
    // The zone reaches 1 from its centre and the ball 0.3, so they touch only while the centres
    // are less than 1.3 apart. With the zone at -6 + i, that is i = 5, 6 and 7.
    GameObject* zone = Object("zone", Vector3(-6, 0, 0));
    Box(zone, Vector3(2, 2, 2), true);
    GameObject* brick = Object("brick", Vector3::zero());
    Sphere(brick, 0.3f);
    Body(brick, true);
    auto* log = brick->AddComponent<Recorder>();
    Seconds(0.5f);
    for (int i = 1; i <= 12; ++i) {
        zone->transform().SetPosition(Vector3(-6.0f + i, 0, 0));
        // Several frames at each stop let the zone settle again before it next moves.
        Frames(3);
        if (i == 6) {
            EXPECT_EQ(log->log, Log{"trigger enter:zone"});
        }
    }
    EXPECT_EQ(log->log, (Log{"trigger enter:zone", "trigger exit:zone"}));
    // Queries must follow the zone too: it is found where it stopped, at x = 6, and no longer at x
    // = -3, which it passed over on the way.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(6, 0, 0), 0.1f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(-3, 0, 0), 0.1f));
}

// The two zones share a face at x = 1. The runner jumps from the centre of one to the centre of
// the other in a single move, so the exit and the enter fall due together and their order is what
// is tested.
TEST_F(ContactTest, AdjacentStretchesExitBeforeEnter) {
    GameObject* first = Object("first", Vector3(0, 0, 0));
    Box(first, Vector3(2, 2, 2), true);
    GameObject* second = Object("second", Vector3(2.0f, 0, 0));
    Box(second, Vector3(2, 2, 2), true);
    GameObject* runner = Object("runner", Vector3(0, 0, 0));
    Sphere(runner, 0.05f);
    Body(runner, true);
    auto* log = runner->AddComponent<Recorder>();
    Frames(2);
    runner->transform().SetPosition(Vector3(2.0f, 0, 0));
    Frames(2);
    EXPECT_EQ(log->log, (Log{"trigger enter:first", "trigger exit:first", "trigger enter:second"}));
}

// Without gravity the spheres meet head on along x. Their surfaces start 2 apart, so at speed 4
// they touch after half a second, and both must then report the same contact from opposite sides.
TEST_F(ContactTest, DynamicBodiesReportContactEnterAndExit) {
    Physics::SetGravity(Vector3::zero());
    GameObject* a = Object("a", Vector3(-1.5f, 0, 0));
    Sphere(a, 0.5f);
    Rigidbody* ra = Body(a);
    auto* aLog = a->AddComponent<Recorder>();
    GameObject* b = Object("b", Vector3(1.5f, 0, 0));
    Sphere(b, 0.5f);
    Rigidbody* rb = Body(b);
    auto* bLog = b->AddComponent<Recorder>();
    ra->SetVelocity(Vector3(4, 0, 0));
    Frames(45);
    // These two are ASSERTs because the checks below read the last recorded collision, which means
    // nothing unless an enter arrived.
    ASSERT_EQ(aLog->log, Log{"collision enter:b"});
    ASSERT_EQ(bLog->log, Log{"collision enter:a"});
    // A reference into the recorder, not a copy, so it is checked in full before further frames
    // can bring new callbacks.
    const Collision& seenByA = aLog->last;
    EXPECT_EQ(seenByA.collider, b->GetComponent<Collider>());
    EXPECT_EQ(seenByA.rigidbody, rb);
    EXPECT_EQ(seenByA.transform, &b->transform());
    ASSERT_GT(seenByA.contactCount(), 0);
    EXPECT_LT(seenByA.normal.x, -0.9f) << "normal points away from b, towards a";
    // The other body's velocity minus the listener's own, as it was before the impact changed it:
    // 0 - 4 = -4.
    EXPECT_NEAR(seenByA.relativeVelocity.x, -4.0f, 1e-3f);
    EXPECT_LT(seenByA.impulse.x, 0.0f) << "a is pushed back";
    EXPECT_GT(bLog->last.normal.x, 0.9f);
    EXPECT_GT(bLog->last.impulse.x, 0.0f);

    ra->SetVelocity(Vector3(-3, 0, 0));
    rb->SetVelocity(Vector3(3, 0, 0));
    Frames(10);
    EXPECT_EQ(aLog->log, (Log{"collision enter:b", "collision exit:b"}));
    EXPECT_EQ(bLog->log, (Log{"collision enter:a", "collision exit:a"}));
}

// The floor's top is at y = 0 and the crate's underside starts at 1, so it falls one unit and
// spends the rest of the three seconds lying still.
TEST_F(ContactTest, FallingBodyLandsOnFloorOnce) {
    GameObject* floorGo = Object("floor", Vector3(0, -0.5f, 0));
    Box(floorGo, Vector3(10, 1, 10));
    auto* floorLog = floorGo->AddComponent<Recorder>();
    GameObject* crate = Object("crate", Vector3(0, 1.5f, 0));
    Box(crate, Vector3::one());
    Body(crate);
    auto* crateLog = crate->AddComponent<Recorder>();
    Seconds(3.0f);
    EXPECT_EQ(crateLog->log, Log{"collision enter:floor"}) << "resting contact does not flicker";
    EXPECT_EQ(floorLog->log, Log{"collision enter:crate"});
    EXPECT_GT(crateLog->last.normal.y, 0.99f);
    // The floor has a collider but no body, so the crate is given a null rigidbody. Callbacks must
    // allow for that.
    EXPECT_EQ(crateLog->last.rigidbody, nullptr);
    EXPECT_EQ(floorLog->last.gameObject, crate);
}

// The same two colliders go on touching while one turns from solid to
// trigger and back: each change ends one kind of touch and begins the other.
TEST_F(ContactTest, ATouchThatChangesKindEndsAndBeginsAgain) {
    // The floor's top is at y = 0, exactly where the ball's lowest point starts, so they touch
    // from the outset. While the floor is a trigger the ball sinks for only three frames, so it
    // still overlaps when the floor turns solid again.
    GameObject* floorGo = Object("floor", Vector3(0, -0.5f, 0));
    BoxCollider* floorShape = Box(floorGo, Vector3(10, 1, 10));
    auto* log = floorGo->AddComponent<Recorder>();
    GameObject* ball = Object("ball", Vector3(0, 0.5f, 0));
    Sphere(ball, 0.5f);
    Body(ball);
    Frames(3);
    EXPECT_EQ(log->log, Log{"collision enter:ball"});
    floorShape->SetIsTrigger(true);
    Frames(3);
    floorShape->SetIsTrigger(false);
    Frames(3);
    EXPECT_EQ(log->log, (Log{"collision enter:ball", "collision exit:ball", "trigger enter:ball",
                             "trigger exit:ball", "collision enter:ball"}));
}

class LayerMatrixTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// Runs once with layers 8 and 9 ignoring each other and once without, so the same scene shows both
// the silence and the events it replaces. One pair is a falling solid on a floor, the other a
// kinematic body in a trigger.
TEST_P(LayerMatrixTest, IgnoredLayersPassThroughSilently) {
    const bool ignore = GetParam();
    GameObject* floorGo = Object("floor", Vector3(0, -0.5f, 0), 8);
    Box(floorGo, Vector3(10, 1, 10));
    GameObject* crate = Object("crate", Vector3(0, 1, 0), 9);
    Box(crate, Vector3::one());
    Body(crate);
    auto* crateLog = crate->AddComponent<Recorder>();
    GameObject* pickup = Object("pickup", Vector3(3, 0, 0), 8);
    Sphere(pickup, 0.5f, true);
    GameObject* runner = Object("runner", Vector3(3, 0, 0), 9);
    Sphere(runner, 0.5f);
    Body(runner, true);
    auto* runnerLog = runner->AddComponent<Recorder>();
    Frames(1);  // pairs already formed: the matrix change must still hold
    // Set as (9, 8) and read back as (8, 9): the matrix is symmetric. Layer 8 against itself must
    // stay unaffected.
    Physics::IgnoreLayerCollision(9, 8, ignore);
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(8, 9), ignore);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    Seconds(1.5f);
    if (ignore) {
        // The floor spans y from -1 to 0, so a crate centre below -1 has gone right through it.
        // When the layers do collide, the crate rests with its centre half its height above the
        // top, at 0.5.
        EXPECT_LT(crate->transform().position().y, -1.0f);
        EXPECT_TRUE(crateLog->log.empty());
        EXPECT_TRUE(runnerLog->log.empty());
    } else {
        EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
        EXPECT_EQ(crateLog->log, Log{"collision enter:floor"});
        EXPECT_EQ(runnerLog->log, Log{"trigger enter:pickup"});
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, LayerMatrixTest, ::testing::Bool());

// Each callback disables and destroys the very collider it was handed, while other enters may
// still be waiting. Delivery must survive that and still reach the remaining food.
TEST_F(ContactTest, CallbackMayDisableAndDestroyDuringDelivery) {
    struct Eater : Component {
        void OnTriggerEnter(Collider& other) override {
            other.SetEnabled(false);
            Destroy(other.gameObject());
        }
    };
    GameObject* runner = Object("runner", Vector3::zero());
    Sphere(runner, 0.5f);
    Body(runner, true);
    runner->AddComponent<Eater>();
    for (int i = 0; i < 3; ++i) {
        // Centres at z = 0, 0.2 and 0.4 are all well within the combined radii of 0.8, so the
        // runner overlaps all three from the start.
        GameObject* food = Object("food", Vector3(0, 0, 0.2f * i));
        Sphere(food, 0.3f, true);
    }
    Frames(3);
    // Of four colliders only the runner's own is left, so every food was eaten and its collider
    // has left the physics world.
    EXPECT_EQ(SceneManager::GetActiveScene()->GetModule<PhysicsWorld>().colliderCount(), 1);
}

}  // namespace
}  // namespace physics_test
