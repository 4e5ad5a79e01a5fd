/*
 * Checks the pads that throw a runner, the trampoline and the bounce zones on simulated frames. A
 * pad is touched through Unit::GetCollision or directly through Interact, and the runner's
 * isJumped flag and the pad's animator show what followed. The spring enables its animator some
 * frames after the touch, so its state is read both before and after that delay. The trampoline is
 * driven by calling its methods, without a physics contact.
 */
#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/physics/collider.h"
#include "game/gameplay/bounce_floor.h"
#include "game/gameplay/spring_jump.h"
#include "game/gameplay/trampoline.h"
#include "track_fixture.h"

namespace {
class JumpTest : public TrackFixture {
  protected:
    // The spring gets an animator of the test's own, switched off, so that a later change of its
    // enabled flag shows the spring at work. The frame lets the spring start up before it is used.
    SpringJump* MakeSpring() {
        SpringJump* spring = Place("Spring")->GetComponent<SpringJump>();
        spring->anim = spring->gameObject()->AddComponent<engine::Animator>();
        spring->anim->SetEnabled(false);
        Frames(1);
        return spring;
    }
    // The layer decides whether the trampoline takes a touch as a landing, so the test chooses it
    // freely.
    static engine::Collider& ColliderOn(int layer) {
        engine::GameObject* go = engine::GameObject::Create("toucher");
        go->SetLayer(layer);
        return *go->AddComponent<engine::BoxCollider>();
    }
};
}  // namespace

TEST_F(JumpTest, ASpringFiresOnce) {
    Unit* runner = Runner(100);
    SpringJump* spring = MakeSpring();
    runner->GetCollision(spring->gameObject());
    EXPECT_TRUE(runner->isJumped);
    EXPECT_EQ(spring->_interactUnit, runner);
    EXPECT_FALSE(spring->anim->enabled());
    Frames(4);
    EXPECT_TRUE(spring->anim->enabled());

    // Once landed, a second touch gives no second jump.
    Seconds(spring->jumpTime + 0.2f);
    // The runner has to be back on the ground first, or isJumped below could not tell a refused
    // jump from the old one.
    ASSERT_FALSE(runner->isJumped);
    // static_cast makes no check at run time, so this relies on Runner creating a Player.
    EXPECT_FALSE(spring->Interact(static_cast<Player*>(runner)));
    EXPECT_FALSE(runner->isJumped);
}

TEST_F(JumpTest, ASpringTouchedMidJumpIsUsedUpWithoutASecondJump) {
    Unit* runner = Runner(100);
    runner->Jump(1.0f, 2.0f);
    Frames(30);
    SpringJump* spring = MakeSpring();
    // True here means that the spring was used, not that a jump began.
    EXPECT_TRUE(spring->Interact(static_cast<Player*>(runner)));
    EXPECT_TRUE(spring->_isDone);
    Frames(4);
    EXPECT_TRUE(spring->anim->enabled());
    // The first jump goes on: a new one to jumpHeight 4 would have lifted it higher.
    Frames(20);
    EXPECT_LE(runner->jumpOffset, 1.0f + 1e-3f);
}

TEST_F(JumpTest, TheTrampolineSwaysUntilTheRunnersBodyLandsThenDents) {
    Runner(100);
    Trampoline* board = Place("Trampoline")->GetComponent<Trampoline>();
    ASSERT_NE(board->skinned, nullptr);
    ASSERT_EQ(board->skinned->blendShapeCount(), 2);
    board->StartWavesAnimation();
    // The first turn to posZ, then the loop's turn back to -posZ.
    Seconds(board->parentRotateTime);
    // DeltaAngle turns an Euler angle between 0 and 360 into a signed one, so that 350 reads as
    // -10 and can be compared with -posZ.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, board->parent->localEulerAngles().z), board->posZ,
                0.5f);
    Seconds(board->parentRotateTime);
    EXPECT_TRUE(board->seq.IsActive());
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, board->parent->localEulerAngles().z), -board->posZ,
                0.5f);

    board->OnTriggerEnter(ColliderOn(GameLayers::Floor));  // not the runner's body
    EXPECT_TRUE(board->seq.IsActive());
    EXPECT_FALSE(board->isBlended);

    board->OnTriggerEnter(ColliderOn(GameLayers::Body));
    // One call ends the sway and starts the dent, so isBlended is already true. Ten frames later,
    // about 0.17 s, the dent is finished with both weights at 100.
    EXPECT_FALSE(board->seq.IsActive());
    EXPECT_EQ(board->blendIndex, 1);
    EXPECT_TRUE(board->isBlended);
    Frames(10);
    EXPECT_FALSE(board->isBlended);
    EXPECT_FLOAT_EQ(board->blendShape, 100);
    EXPECT_FLOAT_EQ(board->skinned->GetBlendShapeWeight(0), 100);
    EXPECT_FLOAT_EQ(board->skinned->GetBlendShapeWeight(1), 100);
    engine::Quaternion rest = board->parent->localRotation();
    EXPECT_NEAR(engine::Quaternion::Angle(rest, engine::Quaternion::identity()), 0.0f, 0.01f);
    Seconds(board->parentRotateTime * 2);
    EXPECT_NEAR(engine::Quaternion::Angle(board->parent->localRotation(), rest), 0.0f, 0.01f);
}

TEST_F(JumpTest, EachLandingPointPaysTheMultiplierOfItsZone) {
    engine::GameObject* floors = Place("Bounce Floors");
    const int expected[5] = {1, 2, 3, 5, 10};
    ASSERT_EQ(floors->transform().childCount(), 5);
    for (int i = 0; i < 5; ++i) {
        engine::Transform* landing = floors->transform().GetChild(i)->Find("Landing");
        ASSERT_NE(landing, nullptr);
        BounceFloor* zone = landing->gameObject()->GetComponentInParent<BounceFloor>();
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->moneyMultiplier, expected[i]);
        // The zones must stay in the order of the enum, because the child index is compared with
        // its value directly.
        EXPECT_EQ(static_cast<int>(zone->revardType), i);
    }
    // The finish's sum: 120 coins landing in the fourth zone.
    BounceFloor* fourth =
        floors->transform().GetChild(3)->gameObject()->GetComponent<BounceFloor>();
    EXPECT_EQ(120 * fourth->moneyMultiplier, 600);
}

// Used, a pad plays its move once: the spring's coils squash and shoot up,
// the ramp punches; both come back to rest.
TEST_F(JumpTest, APadPlaysItsMoveOnceWhenUsed) {
    struct Case {
        const char* pad;
        const char* part;
        float squashedBelow;
    } cases[] = {{"Spring", "graphic/Coils", 0.7f}, {"Jump Ramp", "graphic", 0.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pad);
        Unit* runner = Runner(100);
        engine::GameObject* pad = Place(c.pad);
        Frames(1);
        engine::Transform* part = pad->transform().Find(c.part);
        ASSERT_NE(part, nullptr);
        auto* anim = pad->GetComponentInChildren<engine::Animator>(true);
        ASSERT_NE(anim, nullptr);
        EXPECT_FALSE(anim->enabled());
        runner->GetCollision(pad);
        // Both start at the rest scale of 1. The 45 frames cover 0.75 s, in which the squash, the
        // overshoot and the return to rest have to fit.
        float lowest = 1.0f, highest = 1.0f;
        for (int i = 0; i < 45; ++i) {
            Frames(1);
            lowest = std::min(lowest, part->localScale().y);
            highest = std::max(highest, part->localScale().y);
        }
        EXPECT_TRUE(anim->enabled());
        EXPECT_LT(lowest, c.squashedBelow);
        EXPECT_GT(highest, 1.05f);
        EXPECT_NEAR(part->localScale().y, 1.0f, 1e-3f);
        // The old pad and runner go before the next case, so that its pad meets a fresh runner
        // alone.
        engine::Destroy(pad);
        engine::Destroy(runner->gameObject());
        Frames(1);
    }
}
