// The game's other people, built by the real templates: the trainer and
// the finish figures are skinned skeletons whose animations the game's
// triggers play, and whose light ragdolls are jointed bodies that only come
// to life when they are pushed.

#include <string>
#include <vector>

#include "content/figures/figure_motion.h"
#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/physics/joint.h"
#include "finish_fixture.h"
#include "game/effects/ragdoll_low.h"
#include "game/gameplay/enemy.h"
#include "game/gameplay/enemyes_line.h"
#include "game/gameplay/fitness_man.h"

namespace {

using engine::Animator;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;

class FiguresTest : public FinishFixture {
  protected:
    // A level with a trainer far ahead, and the finish set-ups with figures
    // placed beside the track: one near the runner, one far away.
    void LoadFigures() {
        Content::RegisterFinishTemplates();
        LevelData level = StraightLevel({CurveType::Default}, 200.0f);
        PlacementData trainer;
        trainer.name = "trainer";
        trainer.distance = 150.0f;
        trainer.templates = {Content::kFitnessManTemplate};
        level.sections[0].objects.push_back(trainer);
        Load(level);
        man = runner().gameObject()->scene()->FindObjectsOfType<FitnessMan>().at(0);
        for (const char* name : {"Finish Punch", "Finish Bowling", "Finish Trampoline"})
            Place(name, Vector3(12, 0, 0));
        Place("Finish Bowling", Vector3(-12, 0, 300));
        Frames(1);
    }
    static GameObject* Place(const char* name, Vector3 at) {
        GameObject* go = engine::Resources::Instantiate(name);
        go->transform().SetPosition(at);
        return go;
    }
    std::vector<Enemy*> Figures(float maxZ) {
        std::vector<Enemy*> out;
        for (Enemy* e : runner().gameObject()->scene()->FindObjectsOfType<Enemy>())
            if (e->transform()->position().z < maxZ) out.push_back(e);
        return out;
    }
    static Animator* AnimatorOf(engine::Component& c) {
        return c.gameObject()->GetComponentInChildren<Animator>(true);
    }
    static std::string StateAfter(Animator& anim, const char* trigger, float seconds) {
        anim.SetTrigger(trigger);
        anim.Step(seconds);
        return anim.IsInTransition(0) ? anim.GetNextAnimatorStateInfo(0).name
                                      : anim.GetCurrentAnimatorStateInfo(0).name;
    }
    // Every body but the first hangs on another one of the list by a joint.
    static void ExpectJointed(const std::vector<Rigidbody*>& bodies) {
        ASSERT_EQ(bodies.size(), 7u);
        EXPECT_EQ(bodies[0]->gameObject()->GetComponent<engine::Joint>(), nullptr);
        for (size_t i = 1; i < bodies.size(); ++i) {
            auto* joint = bodies[i]->gameObject()->GetComponent<engine::CharacterJoint>();
            ASSERT_NE(joint, nullptr) << bodies[i]->gameObject()->name();
            bool inList = false;
            for (size_t j = 0; j < i; ++j)
                inList = inList || joint->connectedBody() == bodies[j];
            EXPECT_TRUE(inList) << bodies[i]->gameObject()->name();
        }
    }
    FitnessMan* man = nullptr;
};

TEST_F(FiguresTest, EveryFigureIsASkinnedSkeletonWhoseTriggersPlayItsClips) {
    LoadFigures();
    std::vector<Enemy*> near = Figures(100.0f);
    ASSERT_EQ(near.size(), 12u);  // the boxer, ten bowlers, the jumper
    struct Case {
        engine::Component* figure;
        std::vector<std::pair<const char*, const char*>> triggers;
    };
    std::vector<Case> cases = {{man, {{"_emptyRun", "Run"}, {"_kick", "Kick"}}}};
    for (Enemy* e : near)
        cases.push_back({e, {{"_hit", "Hit"}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure->gameObject()->name());
        auto* skin = c.figure->gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->bones().size(), 8u);
        EXPECT_EQ(skin->GetBlendShapeName(0), "Ouch");
        Animator* anim = AnimatorOf(*c.figure);
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Idle");
        for (auto [trigger, state] : c.triggers)
            EXPECT_EQ(StateAfter(*anim, trigger, 0.05f), state) << trigger;
    }
    // The trainer's kick is over in a moment and it stands ready again.
    Animator* trainer = AnimatorOf(*man);
    trainer->Step(0.6f);
    trainer->Step(0.3f);
    EXPECT_EQ(trainer->GetCurrentAnimatorStateInfo(0).name, "Idle");
    // Its ragdoll and the figures' are jointed bodies, asleep until pushed.
    ExpectJointed(man->ragdollLow->rgs);
    EXPECT_FALSE(man->ragdollLow->body->activeSelf());
    for (Enemy* e : near) {
        ExpectJointed(e->ragdollLow->rgs);
        for (Rigidbody* body : e->ragdollLow->rgs)
            EXPECT_TRUE(body->isKinematic());
        // Only the hips stand in the physics while the figure waits.
        for (size_t i = 1; i < e->ragdollLow->rgs.size(); ++i)
            EXPECT_FALSE(e->ragdollLow->rgs[i]->enabled());
    }
}

TEST_F(FiguresTest, FiguresMoveOnlyNearTheRunnerAndLetGoOnceThrown) {
    LoadFigures();
    Frames(2);
    std::vector<Enemy*> far;
    for (Enemy* e : runner().gameObject()->scene()->FindObjectsOfType<Enemy>())
        if (e->transform()->position().z > 100.0f) far.push_back(e);
    ASSERT_EQ(far.size(), 10u);
    for (Enemy* e : far)
        EXPECT_FALSE(AnimatorOf(*e)->enabled());
    EXPECT_FALSE(AnimatorOf(*man)->enabled());  // the trainer waits 150 ahead

    EnemyesLine* line = nullptr;
    for (EnemyesLine* l : runner().gameObject()->scene()->FindObjectsOfType<EnemyesLine>())
        if (l->transform()->position().z < 100.0f) line = l;
    ASSERT_NE(line, nullptr);
    Enemy* bowler = line->enemies.front();
    EXPECT_TRUE(AnimatorOf(*bowler)->enabled());
    std::vector<Vector3> start;
    for (Rigidbody* body : bowler->ragdollLow->rgs)
        start.push_back(body->transform()->position());
    bowler->GetBowling(Vector3::zero());
    Seconds(0.4f);
    EXPECT_FALSE(AnimatorOf(*bowler)->enabled());
    for (size_t i = 0; i < start.size(); ++i) {
        EXPECT_TRUE(bowler->ragdollLow->rgs[i]->enabled());
        EXPECT_GT(Vector3::Distance(bowler->ragdollLow->rgs[i]->transform()->position(), start[i]),
                  0.3f);
    }

    // Thrown off the trampoline in one piece, the jumper flails in the air.
    Enemy* jumper = nullptr;
    for (Enemy* e : Figures(100.0f))
        if (e->gameObject()->name() == "Jumper") jumper = e;
    ASSERT_NE(jumper, nullptr);
    jumper->GetTrampoline(jumper->transform(), nullptr, 3.0f, 5.0f, 1.0f);
    Seconds(0.5f);
    Animator* flier = AnimatorOf(*jumper);
    EXPECT_TRUE(flier->enabled());
    EXPECT_EQ(flier->GetCurrentAnimatorStateInfo(0).name, "Hit");
    EXPECT_FLOAT_EQ(jumper->gameObject()
                        ->GetComponentInChildren<engine::SkinnedMeshRenderer>()
                        ->GetBlendShapeWeight(0),
                    100.0f);
}

TEST_F(FiguresTest, AKnockedTrainerFliesAsOneJointedBodyAndGoesWithTheTrainer) {
    LoadFigures();
    engine::Ref<GameObject> trainer(man->gameObject());
    engine::Ref<GameObject> body(man->ragdollLow->body);
    man->GetPunch(200.0f, false);
    EXPECT_TRUE(body->activeInHierarchy());
    EXPECT_EQ(body->transform().parent(), nullptr);
    EXPECT_FALSE(man->ragdollLow->animationBody->activeSelf());
    EXPECT_FLOAT_EQ(
        man->ragdollLow->skin->GetComponent<engine::SkinnedMeshRenderer>()->GetBlendShapeWeight(0),
        100.0f);
    const Vector3 hip = man->GetPosition();
    Seconds(0.5f);
    EXPECT_GT(Vector3::Distance(man->GetPosition(), hip), 1.0f);
    // Held together by its joints: the head stays by the hips.
    engine::Transform* head = man->ragdollLow->rgs[0]->transform()->Find("Spine/Chest/Head");
    ASSERT_NE(head, nullptr);
    EXPECT_LT(Vector3::Distance(head->position(), man->GetPosition()), 1.6f);
    Seconds(7.0f);
    EXPECT_FALSE(trainer);
    EXPECT_FALSE(body);
}

}  // namespace
