/*
 * Drives an Animator through whole runtime frames, or through direct Step calls, and checks the
 * poses it writes to a small hierarchy and the state it reports. The tests build clips and a
 * controller's layers, states and transitions, attach that controller with Start, advance time and
 * then read transforms or state info. Most checks rest on frame arithmetic, so expected values
 * follow from the frame length and the clips' lengths. Later tests set an animator with many
 * frames behind it against a newly made one, or one sharing a clip against one with copies, and
 * ask for bit-identical results. The runtime is shared by the whole process, so the fixture resets
 * it before and after each test.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

// Frame counts below are worked out from this: 30 frames are half a second and 75 are 1.25 s. A
// different rate would change nearly every expected number.
constexpr float kFrame = 1.0f / 60.0f;

// A clip that holds the hips at one sideways offset.
std::shared_ptr<AnimationClip> HipsAt(float x, const char* name = "pose") {
    // The name matters little for a clip played directly; the path "Hips" is looked up from the
    // object that carries the Animator.
    auto clip = std::make_shared<AnimationClip>(name);
    clip->AddPositionKey("Hips", 0.0f, {x, 0, 0});
    // The only key lies at 0, so the length has to be given. Tests that use exit times or read
    // normalizedTime count on it being one second, which makes normalized time equal to seconds
    // played.
    clip->SetLength(1.0f);
    return clip;
}

// The rig is Runner with the children Hips and Arm, and Hips/Spine/Head as a chain below. Clip
// paths leave out the Runner, because the Animator sits on it.
class AnimatorTest : public ::testing::Test {
  protected:
    // The reset comes first so that nothing of an earlier test is still ticking when the new rig
    // is made. Two tests also call this by hand to get a fresh rig for each of their cases, so it
    // has to work more than once in a test.
    void SetUp() override {
        Runtime::ResetForTests();
        root = GameObject::Create("Runner");
        hips = GameObject::Create("Hips", &root->transform());
        spine = GameObject::Create("Spine", &hips->transform());
        head = GameObject::Create("Head", &spine->transform());
        arm = GameObject::Create("Arm", &root->transform());
        controller = std::make_shared<AnimatorController>();
    }
    void TearDown() override { Runtime::ResetForTests(); }

    // Call this after the controller has its layers and states; a state added later is picked up
    // only after Rebind. The rest pose is not fixed here yet: one test still moves a bone after
    // Start, before the first frame, and expects that position as the rest.
    Animator* Start() {
        auto* a = root->AddComponent<Animator>();
        a->SetController(controller);
        return a;
    }
    // Ticks the whole runtime, so every active animator in the scene moves on, not only the one on
    // root. Tests that want to move a single animator call its Step instead.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Runtime::Tick(kFrame);
    }
    float HipsX() const { return hips->transform().localPosition().x; }

    // Plain pointers to objects the tests do not delete. They are replaced by each SetUp, and must
    // not be used after a reset.
    GameObject *root, *hips, *spine, *head, *arm;
    std::shared_ptr<AnimatorController> controller;
};

// No length is set on this clip, so it runs to its last key at 1 s. Arm and Hips have no keys and
// must keep what they had, even though Hips lies on the path to the animated Head.
TEST_F(AnimatorTest, ClipMovesAndTurnsChildByPathAndLeavesOthersAlone) {
    auto clip = std::make_shared<AnimationClip>("Nod");
    clip->AddPositionKey("Hips/Spine/Head", 0.0f, {0, 0, 0});
    clip->AddPositionKey("Hips/Spine/Head", 1.0f, {0, 2, 0});
    clip->AddRotationKey("Hips/Spine/Head", 0.0f, Quaternion::identity());
    clip->AddRotationKey("Hips/Spine/Head", 1.0f, Quaternion::Euler(0, 90, 0));
    controller->AddLayer("Base").AddState("Nod", clip);
    arm->transform().SetLocalPosition({3, 0, 0});
    Start();

    // 30 frames are 0.5 s, halfway between the keys: 2 gives 1 and 90 degrees give 45.
    Frames(30);
    EXPECT_NEAR(head->transform().localPosition().y, 1.0f, 1e-3f);
    EXPECT_NEAR(head->transform().localEulerAngles().y, 45.0f, 0.1f);
    EXPECT_EQ(arm->transform().localPosition(), Vector3(3, 0, 0));
    EXPECT_EQ(hips->transform().localPosition(), Vector3::zero());

    Frames(45);  // 1.25 s: a looping clip wraps to 0.25
    EXPECT_NEAR(head->transform().localPosition().y, 0.5f, 1e-3f);
}

// Normalized time goes on counting after a clip that does not loop has ended: 90 frames are 1.5 s,
// and 1.5 / 0.5 = 3, while the pose stays at the last key's 4.
TEST_F(AnimatorTest, NonLoopingClipHoldsItsLastKey) {
    auto clip = std::make_shared<AnimationClip>("Rise", false);
    clip->AddPositionKey("Hips", 0.0f, {0, 0, 0});
    clip->AddPositionKey("Hips", 0.5f, {0, 4, 0});
    controller->AddLayer("Base").AddState("Rise", clip);
    Animator* a = Start();
    Frames(90);
    EXPECT_FLOAT_EQ(hips->transform().localPosition().y, 4.0f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f, 1e-3f);
}

// Both directions wait for the same trigger, so the state after several frames shows whether
// taking the first transition cleared it.
TEST_F(AnimatorTest, TriggerIsConsumedByOneTransition) {
    controller->AddParameter("_jump", AnimatorParameterType::Trigger);
    auto& base = controller->AddLayer("Base");
    base.AddState("Idle", HipsAt(0))
        .AddTransition("Jump", 0)
        .When(AnimatorConditionMode::If, "_jump");
    base.AddState("Jump", HipsAt(5))
        .AddTransition("Idle", 0)
        .When(AnimatorConditionMode::If, "_jump");
    Animator* a = Start();

    a->SetTrigger("_jump");
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    EXPECT_FLOAT_EQ(HipsX(), 5.0f);
    Frames(5);  // a trigger left set would bounce straight back to Idle
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Jump"));

    // Set and reset before a frame runs, so no transition gets to see it.
    a->SetTrigger("_jump");
    a->ResetTrigger("_jump");
    Frames(2);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
}

// The transition names its target by string, and the name is resolved when the animator binds.
// Until then a missing target neither moves the state nor uses up the trigger, which also survives
// the Rebind: it is not set again before the last frame.
TEST_F(AnimatorTest, ATransitionToAStateAddedLaterIsTakenAfterRebind) {
    controller->AddParameter("_fall", AnimatorParameterType::Trigger);
    auto& base = controller->AddLayer("Base");
    base.AddState("Idle", HipsAt(0));
    base.AddAnyStateTransition("Fall", 0).When(AnimatorConditionMode::If, "_fall");
    Animator* a = Start();
    a->SetTrigger("_fall");
    Frames(2);
    // No such state yet: the trigger waits.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    base.AddState("Fall", HipsAt(3));
    a->Rebind();
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Fall"));
    EXPECT_FLOAT_EQ(HipsX(), 3.0f);
}

// Idle has no transition that reads _run, so the trigger stays set for three frames. Once _ready
// opens the way, the two frames that follow go through Ready to Run on that old trigger. The
// states have no clips, which does not stop their transitions.
TEST_F(AnimatorTest, TriggerWaitsUntilAStateUsesIt) {
    controller->AddParameter("_run", AnimatorParameterType::Trigger);
    controller->AddParameter("_ready", AnimatorParameterType::Bool);
    auto& base = controller->AddLayer("Base");
    base.AddState("Idle").AddTransition("Ready", 0).When(AnimatorConditionMode::If, "_ready");
    base.AddState("Ready").AddTransition("Run", 0).When(AnimatorConditionMode::If, "_run");
    base.AddState("Run");
    Animator* a = Start();
    a->SetTrigger("_run");
    Frames(3);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    a->SetBool("_ready", true);
    Frames(2);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
}

// One row of the condition table: a parameter of the given type is set to value, and moves tells
// whether one frame takes the transition from A to B. The value is a float for all types and is
// converted when it is set.
struct ConditionCase {
    const char* label;
    AnimatorParameterType type;
    AnimatorConditionMode mode;
    float threshold;
    float value;  // the value set before the frame
    bool moves;
};

class AnimatorConditionTest : public AnimatorTest,
                              public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, TransitionFollowsCondition) {
    const ConditionCase& c = GetParam();
    controller->AddParameter("p", c.type);
    auto& base = controller->AddLayer("Base");
    base.AddState("A").AddTransition("B", 0).When(c.mode, "p", c.threshold);
    base.AddState("B");
    Animator* a = Start();
    // The setter must match the parameter's type, since a call with the wrong type is ignored. No
    // row uses a trigger, so that case sets nothing.
    switch (c.type) {
        case AnimatorParameterType::Bool:
            a->SetBool("p", c.value != 0);
            break;
        case AnimatorParameterType::Float:
            a->SetFloat("p", c.value);
            break;
        case AnimatorParameterType::Int:
            a->SetInteger("p", static_cast<int>(c.value));
            break;
        case AnimatorParameterType::Trigger:
            break;
    }
    Frames(1);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).IsName("B"), c.moves) << c.label;
}

// Greater is strict: 0.5 against a threshold of 0.5 does not move. The bool rows pass 0 as
// threshold and state their wish through If or IfNot.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AnimatorConditionTest,
    ::testing::Values(ConditionCase{"bool true", AnimatorParameterType::Bool,
                                    AnimatorConditionMode::If, 0, 1, true},
                      ConditionCase{"bool true unmet", AnimatorParameterType::Bool,
                                    AnimatorConditionMode::If, 0, 0, false},
                      ConditionCase{"bool false", AnimatorParameterType::Bool,
                                    AnimatorConditionMode::IfNot, 0, 0, true},
                      ConditionCase{"bool false unmet", AnimatorParameterType::Bool,
                                    AnimatorConditionMode::IfNot, 0, 1, false},
                      ConditionCase{"float greater", AnimatorParameterType::Float,
                                    AnimatorConditionMode::Greater, 0.5f, 0.6f, true},
                      ConditionCase{"float greater at threshold", AnimatorParameterType::Float,
                                    AnimatorConditionMode::Greater, 0.5f, 0.5f, false},
                      ConditionCase{"float less", AnimatorParameterType::Float,
                                    AnimatorConditionMode::Less, 0.5f, 0.4f, true},
                      ConditionCase{"float less unmet", AnimatorParameterType::Float,
                                    AnimatorConditionMode::Less, 0.5f, 0.7f, false},
                      ConditionCase{"int equals", AnimatorParameterType::Int,
                                    AnimatorConditionMode::Equals, 3, 3, true},
                      ConditionCase{"int equals unmet", AnimatorParameterType::Int,
                                    AnimatorConditionMode::Equals, 3, 2, false},
                      ConditionCase{"int greater", AnimatorParameterType::Int,
                                    AnimatorConditionMode::Greater, 3, 4, true}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so spaces are
        // replaced, as in "bool_true_unmet". The labels must also differ from each other.
        std::string s = info.param.label;
        for (char& ch : s)
            if (ch == ' ') ch = '_';
        return s;
    });

// Unlike a trigger, a bool is not used up by the transition: after three frames the state is still
// Air, and only clearing the flag leads back.
TEST_F(AnimatorTest, BoolTransitionsBothWays) {
    controller->AddParameter("_onAir", AnimatorParameterType::Bool);
    auto& base = controller->AddLayer("Base");
    base.AddState("Run", HipsAt(0))
        .AddTransition("Air", 0)
        .When(AnimatorConditionMode::If, "_onAir");
    base.AddState("Air", HipsAt(2))
        .AddTransition("Run", 0)
        .When(AnimatorConditionMode::IfNot, "_onAir");
    Animator* a = Start();
    a->SetBool("_onAir", true);
    EXPECT_TRUE(a->GetBool("_onAir"));
    Frames(3);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Air"));
    EXPECT_FLOAT_EQ(HipsX(), 2.0f);
    a->SetBool("_onAir", false);
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_FLOAT_EQ(HipsX(), 0.0f);
}

TEST_F(AnimatorTest, CrossFadeBlendsOverItsDuration) {
    controller->AddParameter("_run", AnimatorParameterType::Trigger);
    auto& base = controller->AddLayer("Base");
    base.AddState("Idle", HipsAt(0))
        .AddTransition("Run", 0.5f)
        .When(AnimatorConditionMode::If, "_run");
    base.AddState("Run", HipsAt(10));
    Animator* a = Start();
    a->SetTrigger("_run");
    // The frame that takes the transition starts the fade at weight 0, so the pose is still wholly
    // Idle's, although Run is already reported as the next state.
    Frames(1);  // the fade starts at 0
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Run"));
    EXPECT_NEAR(HipsX(), 0.0f, 1e-4f);
    // Halfway through the fade the hips are halfway from 0 to 10. The current state is the one
    // being left until the fade ends.
    Frames(15);  // 0.25 s of 0.5 s
    EXPECT_NEAR(HipsX(), 5.0f, 1e-3f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // 15 + 16 frames are about 0.517 s, one frame past the fade's 0.5 s, so rounding cannot leave
    // it unfinished.
    Frames(16);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_FLOAT_EQ(HipsX(), 10.0f);

    // A fade asked for by call is under way before the next frame, so 6 frames are a full 0.1 s of
    // it and the hips are back from 10 to 5. The 7 frames after that make 13, one more than the 12
    // it needs.
    a->CrossFade("Idle", 0.2f);
    Frames(6);  // 0.1 s of 0.2 s
    EXPECT_NEAR(HipsX(), 5.0f, 1e-3f);
    Frames(7);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_NEAR(HipsX(), 0.0f, 1e-4f);
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButNotItself) {
    controller->AddParameter("_hit", AnimatorParameterType::Trigger);
    controller->AddParameter("dead", AnimatorParameterType::Bool);
    auto& base = controller->AddLayer("Base");
    // Run is reached by exit time alone, with no condition: half of a one-second clip is 30
    // frames, and the 40 frames below pass it. Hit is then entered from Run, and Dead from Hit, so
    // the any-state transitions are tried from different states.
    base.AddState("Idle", HipsAt(0)).AddTransition("Run", 0).WithExitTime(0.5f);
    base.AddState("Run", HipsAt(1));
    base.AddState("Hit", HipsAt(2));
    base.AddState("Dead", HipsAt(3));
    base.AddAnyStateTransition("Hit", 0).When(AnimatorConditionMode::If, "_hit");
    base.AddAnyStateTransition("Dead", 0).When(AnimatorConditionMode::If, "dead");
    Animator* a = Start();
    Frames(40);
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    a->SetTrigger("_hit");
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Hit"));
    EXPECT_FLOAT_EQ(HipsX(), 2.0f);

    a->SetBool("dead", true);
    Frames(1);
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
    // Dead was entered at time 0, so 30 more frames give 0.5. Entering it again on each frame
    // would keep the time near 0.
    Frames(30);  // the condition still holds, but the state is not restarted
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
}

// Exit time is a share of the clip's length, here 0.5 s taken from the last key, so 1.0 falls at
// frame 30. The checks at 29 and 31 frames leave a frame of room for rounding on either side.
TEST_F(AnimatorTest, ExitTimeWaitsForTheClipToEnd) {
    auto land = std::make_shared<AnimationClip>("Land", false);
    land->AddPositionKey("Hips", 0.0f, {0, 0, 0});
    land->AddPositionKey("Hips", 0.5f, {0, 1, 0});
    auto& base = controller->AddLayer("Base");
    base.AddState("Land", land).AddTransition("Run", 0).WithExitTime(1.0f);
    base.AddState("Run", HipsAt(7));
    Animator* a = Start();
    Frames(29);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Land"));
    Frames(2);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
}

TEST_F(AnimatorTest, LayerWeightBlendsSecondLayerOverBase) {
    auto base = std::make_shared<AnimationClip>("Run");
    base->AddPositionKey("Hips", 0.0f, {0, 0, 0});
    base->AddPositionKey("Hips/Spine", 0.0f, {0, 3, 0});
    auto hit = std::make_shared<AnimationClip>("Hit");
    hit->AddPositionKey("Hips", 0.0f, {10, 0, 0});
    controller->AddLayer("Base").AddState("Run", base);
    controller->AddLayer("Hit", 0.0f).AddState("Hit", hit);
    Animator* a = Start();
    ASSERT_EQ(a->layerCount(), 2);
    EXPECT_EQ(a->GetLayerIndex("Hit"), 1);

    struct Case {
        float weight, x;
    };
    // The weight of 2 checks the clamp: the pose is that of weight 1, and the getter afterwards
    // returns 1 rather than the 2 that was set.
    for (Case c : {Case{0.0f, 0.0f}, Case{0.5f, 5.0f}, Case{1.0f, 10.0f}, Case{2.0f, 10.0f}}) {
        a->SetLayerWeight(1, c.weight);
        Frames(1);
        EXPECT_NEAR(HipsX(), c.x, 1e-4f) << "weight " << c.weight;
        // The hit layer does not animate the spine, so it leaves it to the base.
        EXPECT_FLOAT_EQ(spine->transform().localPosition().y, 3.0f);
    }
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1.0f);
}

TEST_F(AnimatorTest, AdditiveLayerAddsItsOffsetFromRest) {
    // A rest away from zero tells an offset from a raw pose: 4 + 0.5 * (3 - 1) is 5, while adding
    // the clip's plain value would give 5.5. It is set before the first frame, so that it counts
    // as the rest.
    hips->transform().SetLocalPosition({1, 0, 0});
    controller->AddLayer("Base").AddState("Run", HipsAt(4));
    controller->AddLayer("Lean", 0.5f, AnimatorLayerBlending::Additive).AddState("Lean", HipsAt(3));
    Start();
    Frames(1);
    // Base 4, plus half of the lean's offset from the rest position 1.
    EXPECT_NEAR(HipsX(), 5.0f, 1e-4f);
}

// The children are added out of order, 2, 0, 1, and still have to blend with their neighbours by
// threshold: 1.5 lies between Run and Sprint and gives 15.
TEST_F(AnimatorTest, BlendTreeMixesClipsByFloat) {
    controller->AddParameter("Blend", AnimatorParameterType::Float);
    auto& state = controller->AddLayer("Base").AddState("Move");
    state.blendTree.parameter = "Blend";
    state.blendTree.AddChild(HipsAt(20, "Sprint"), 2.0f);
    state.blendTree.AddChild(HipsAt(0, "Walk"), 0.0f);
    state.blendTree.AddChild(HipsAt(10, "Run"), 1.0f);
    Animator* a = Start();
    struct Case {
        float blend, x;
    };
    // Values outside the thresholds hold the nearest end, -1 giving Walk's 0 and 5 giving Sprint's
    // 20. The parameter itself is not clamped and reads back as 5.
    for (Case c : {Case{0.25f, 2.5f}, Case{1.0f, 10.0f}, Case{1.5f, 15.0f}, Case{-1.0f, 0.0f},
                   Case{5.0f, 20.0f}}) {
        a->SetFloat("Blend", c.blend);
        Frames(1);
        EXPECT_NEAR(HipsX(), c.x, 1e-3f) << "blend " << c.blend;
    }
    EXPECT_FLOAT_EQ(a->GetFloat("Blend"), 5.0f);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsThePose) {
    auto clip = std::make_shared<AnimationClip>("Slide");
    clip->AddPositionKey("Hips", 0.0f, {0, 0, 0});
    clip->AddPositionKey("Hips", 1.0f, {6, 0, 0});
    controller->AddLayer("Base").AddState("Slide", clip);
    Animator* a = Start();
    Frames(30);
    ASSERT_NEAR(HipsX(), 3.0f, 1e-3f);
    // While disabled, neither the pose nor the state's time moves. The 6 frames after enabling go
    // on from 0.5 s to 0.6 s, giving 3.6; had time run on, 56 frames would give 5.6.
    a->SetEnabled(false);
    Frames(20);
    EXPECT_NEAR(HipsX(), 3.0f, 1e-3f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    a->SetEnabled(true);
    Frames(6);
    EXPECT_NEAR(HipsX(), 3.6f, 1e-3f);

    // An inactive object stops its animator just as disabling the component does, so the time
    // stays at 0.6.
    root->SetActive(false);
    Frames(6);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-4f);
}

TEST_F(AnimatorTest, UnscaledAnimatorKeepsPlayingWhenTimeStops) {
    controller->AddLayer("Base").AddState("Idle", HipsAt(0));
    Animator* scaled = Start();
    // This object has no Hips child, so the clip finds nothing to move; the state's time must run
    // all the same, and that is what is compared.
    auto* other = GameObject::Create("Other")->AddComponent<Animator>();
    other->SetController(controller);
    other->updateMode = AnimatorUpdateMode::UnscaledTime;
    // Stopped before the first frame, so the scaled animator never gets any time and its
    // normalized time is exactly 0.
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_NEAR(other->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, StateSpeedAndAnimatorSpeedScalePlayback) {
    // The parameter is never set in this test, so the factor 1.5 comes from its default value.
    controller->AddParameter("mult", AnimatorParameterType::Float).defaultFloat = 1.5f;
    auto& state = controller->AddLayer("Base").AddState("Run", HipsAt(0));
    state.speed = 2.0f;
    state.speedParameter = "mult";
    Animator* a = Start();
    a->speed = 0.5f;
    Frames(12);  // 0.2 s × 2 × 1.5 × 0.5
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-4f);
}

TEST_F(AnimatorTest, PlayJumpsAndUnknownNamesAreIgnored) {
    controller->AddParameter("_run", AnimatorParameterType::Trigger);
    auto& base = controller->AddLayer("Base");
    base.AddState("Idle", HipsAt(0));
    base.AddState("Run", HipsAt(8));
    Animator* a = Start();
    // With -1 no layer is named and the state is found by its name. The hips hold 8 throughout the
    // clip, so the start at 0.25 does not affect the pose checked here.
    a->Play("Run", -1, 0.25f);
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_FLOAT_EQ(HipsX(), 8.0f);
    // Unknown states and parameters and setters of the wrong type change nothing: Run plays on,
    // SetBool does not fire the trigger, GetBool on a trigger gives false and a missing float
    // reads as 0.
    a->Play("Nowhere");
    a->SetBool("_run", true);  // wrong type
    a->SetFloat("missing", 1.0f);
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_FALSE(a->HasParameter("missing"));
    EXPECT_FALSE(a->GetBool("_run"));
    EXPECT_FLOAT_EQ(a->GetFloat("missing"), 0.0f);
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
    auto clip = HipsAt(0, "Step");
    // Added out of time order on purpose or not, the events are heard by their time in the clip.
    // Begin at 0 fires at the start and on each wrap, so 2.33 s give it at 0, 1 and 2 s and
    // Footstep at 0.5 and 1.5 s.
    clip->AddEvent({0.5f, "Footstep", "left", 0, 0});
    clip->AddEvent({0.0f, "Begin", "", 0, 0});
    controller->AddLayer("Base").AddState("Run", clip);
    Animator* a = Start();
    std::vector<std::string> heard;
    // The listener writes to a local by reference, so it must not be called after the test body
    // has ended. It is added before the first frame; otherwise the Begin at time 0 would be
    // missed.
    a->onAnimationEvent += [&](const AnimationEvent& e) { heard.push_back(e.functionName); };
    Frames(140);  // 2.33 s of a 1 s loop
    EXPECT_EQ(heard, (std::vector<std::string>{"Begin", "Footstep", "Begin", "Footstep", "Begin"}));
}

TEST_F(AnimatorTest, ClonedAnimatorDrivesTheClonesChildren) {
    auto& base = controller->AddLayer("Base");
    base.AddState("Idle", HipsAt(1));
    base.AddState("Run", HipsAt(9));
    Start();
    // The copy is made while the original is already playing. Its animator must look up Hips under
    // its own root: if it kept the original's bones, Play on the copy would move the original to
    // 9.
    GameObject* copy = Instantiate(*root);
    auto* copyAnimator = copy->GetComponent<Animator>();
    ASSERT_NE(copyAnimator, nullptr);
    copyAnimator->Play("Run");
    Frames(1);
    EXPECT_FLOAT_EQ(HipsX(), 1.0f);
    EXPECT_FLOAT_EQ(copy->transform().Find("Hips")->localPosition().x, 9.0f);
}

// Nothing is compared after the Destroy. The test passes when the following frames run without
// touching the destroyed animator or its bones.
TEST_F(AnimatorTest, DestroyedAnimatorLeavesTheFrame) {
    controller->AddLayer("Base").AddState("Idle", HipsAt(1));
    Start();
    Frames(1);
    Destroy(root);
    Frames(3);
    SUCCEED();
}

}  // namespace

// A frame that blends what the last one blended keeps the pose worked out
// then; anything that would change the pose must still show in the next
// frame, even one of no time.
TEST_F(AnimatorTest, AStillFrameStillFollowsEveryChangeOfThePose) {
    // Each change is applied between two steps of no time, so a different pose can come only from
    // the change itself and not from playback moving on.
    struct Case {
        const char* label;
        std::function<void(Animator*, AnimationClip&)> change;
        float x;  // the hips after one still frame
    };
    // The slide has played 1.25 passes, which explains two results: with a length of 2 s a quarter
    // pass is 0.5 s, where the hips are at 2, and without looping 1.25 lies past the end, so the
    // last key's 4 holds.
    const Case cases[] = {
        {"nothing", [](Animator*, AnimationClip&) {}, 1.0f},
        {"the hit layer's weight",
         [](Animator* a, AnimationClip&) {
             // The step at 0.5 brings the layer into the blend first. The second change then
             // alters only the weight of a layer that already counts, which is harder to notice
             // than a layer joining.
             a->SetLayerWeight(1, 0.5f);
             a->Step(0.0f);
             a->SetLayerWeight(1, 1.0f);
         },
         8.0f},
        {"another state at the same time",
         [](Animator* a, AnimationClip&) { a->Play("Far", 0, 0.25f); }, 6.0f},
        {"the blend parameter",
         [](Animator* a, AnimationClip&) {
             // As with the layer weight, both children already take part after the step at 0.5, so
             // going to 0.75 changes nothing but their shares.
             a->SetFloat("Blend", 0.5f);
             a->Step(0.0f);
             a->SetFloat("Blend", 0.75f);
         },
         4.0f},  // a quarter of the slide's 1 and three quarters of 5
        {"a key added to the clip",
         [](Animator*, AnimationClip& c) {
             // The new key lies exactly at the time being sampled, so the hips go from the
             // interpolated 1 to the key's 2. The clip is changed behind the animator, without a
             // call to it.
             c.AddPositionKey("Hips", 0.25f, {2, 0, 0});
         },
         2.0f},
        {"the clip's length", [](Animator*, AnimationClip& c) { c.SetLength(2.0f); }, 2.0f},
        {"the clip no longer looping", [](Animator*, AnimationClip& c) { c.loop = false; }, 4.0f},
        {"the hips moved by someone else",
         [this](Animator*, AnimationClip&) {
             // hips is read through this when the case runs, so it is the object made by the
             // latest SetUp, not the one that existed when the table was built. The animator must
             // write its own 1 over the 9.
             hips->transform().SetLocalPosition({9, 0, 0});
         },
         1.0f},
        {"a rebind after the rest changed",
         [this](Animator* a, AnimationClip&) {
             // Still animates nothing, so the hips show their rest. Rebind takes the pose it finds
             // as the new rest, and the 7 therefore stays.
             a->Play("Still", 0);
             a->Step(0.0f);
             hips->transform().SetLocalPosition({7, 0, 0});
             a->Rebind();
         },
         7.0f},
    };
    // Each case alters the clip, the controller or the rig, so all of them are made anew.
    for (const Case& c : cases) {
        Runtime::ResetForTests();
        SetUp();
        // Hips from 0 to 4 over a second, looping; a still state that
        // animates nothing; a hit layer holding the hips at 8.
        auto slide = std::make_shared<AnimationClip>("Slide");
        slide->AddPositionKey("Hips", 0.0f, {0, 0, 0});
        slide->AddPositionKey("Hips", 1.0f, {4, 0, 0});
        controller->AddParameter("Blend", AnimatorParameterType::Float);
        auto& base = controller->AddLayer("Base");
        auto& slideState = base.AddState("Slide");
        slideState.blendTree.parameter = "Blend";
        slideState.blendTree.AddChild(slide, 0.0f);
        slideState.blendTree.AddChild(HipsAt(5, "Five"), 1.0f);
        base.AddState("Far", HipsAt(6, "Far"));
        base.AddState("Still");
        controller->AddLayer("Hit", 0.0f).AddState("Hit", HipsAt(8, "Hit"));
        Animator* a = Start();
        Frames(75);  // 1.25 s: the slide wraps to a quarter, the hips at 1
        ASSERT_NEAR(HipsX(), 1.0f, 1e-3f) << c.label;
        // A repeat of the frame before, which gives the animator the chance to keep its pose;
        // without it the change might meet a pose that was never reused.
        a->Step(0.0f);
        c.change(a, *slide);
        a->Step(0.0f);
        EXPECT_NEAR(HipsX(), c.x, 1e-3f) << c.label;
    }
}

// Bones blend to the same rotation whether the animator has blended them the
// same way for many frames or does it for the first time: what it keeps of
// earlier frames must never stand in for a rotation that changed.
TEST_F(AnimatorTest, ABoneTurnsAsIfBlendedAfreshEveryFrame) {
    // The swing ends on the rotation it began with, so it loops without a jump. It turns both
    // Spine and Head, while lean covers only Spine and tilt only Head, so the two bones can change
    // at different frames.
    auto swing = std::make_shared<AnimationClip>("Swing");
    swing->AddRotationKey("Hips/Spine", 0.0f, Quaternion::Euler(-40, 0, 5));
    swing->AddRotationKey("Hips/Spine", 0.5f, Quaternion::Euler(40, 0, -5));
    swing->AddRotationKey("Hips/Spine", 1.0f, Quaternion::Euler(-40, 0, 5));
    swing->AddRotationKey("Hips/Spine/Head", 0.0f, Quaternion::Euler(0, 30, 0));
    auto lean = std::make_shared<AnimationClip>("Lean");
    lean->AddRotationKey("Hips/Spine", 0.0f, Quaternion::Euler(0, 0, 60));
    lean->AddRotationKey("Hips/Spine", 1.0f, Quaternion::Euler(0, 0, 80));
    auto tilt = std::make_shared<AnimationClip>("Tilt");
    tilt->AddRotationKey("Hips/Spine/Head", 0.0f, Quaternion::Euler(20, 0, 0));
    // Makes a new controller each time but shares the clips, so the animators compared play the
    // same keys and have no controller state in common. Layer 1 overrides and layer 2 adds; both
    // start at weight 0.
    auto build = [&](std::shared_ptr<AnimatorController>& c) {
        c = std::make_shared<AnimatorController>();
        auto& base = c->AddLayer("Base");
        base.AddState("Swing", swing);
        base.AddState("Rest", HipsAt(1));  // leaves both bones at rest
        c->AddLayer("Lean", 0.0f).AddState("Lean", lean);
        c->AddLayer("Tilt", 0.0f, AnimatorLayerBlending::Additive).AddState("Tilt", tilt);
    };
    build(controller);
    // A rest other than identity makes a bone that is left alone, or blended over its rest, tell
    // apart from one that was reset. The second rig gets the same turn below.
    spine->transform().SetLocalRotation(Quaternion::Euler(0, 10, 0));
    Animator* a = Start();

    struct Frame {
        const char* state;
        float lean, tilt, seconds;
    };
    // The steps mix repeated frames of no time, weights that change while time stands still, and
    // states that change with and without time passing. The last ones switch the layers off again,
    // so something kept from an earlier blend would show.
    const Frame frames[] = {
        {"Swing", 0, 0, kFrame},        {"Swing", 0, 0, 0},
        {"Swing", 0, 0, kFrame},        {"Swing", 0.5f, 0, 0},
        {"Swing", 0.5f, 0, 0},          {"Swing", 1, 0, kFrame},
        {"Swing", 1, 0.3f, 0},          {"Swing", 1, 0.3f, 0},
        {"Swing", 0.25f, 0.3f, kFrame}, {"Rest", 0.25f, 0.3f, 0},
        {"Rest", 0.25f, 0.3f, kFrame},  {"Rest", 0, 0, 0},
        {"Rest", 0, 1, kFrame},         {"Swing", 0, 1, kFrame},
        {"Swing", 0, 1, 0.25f},         {"Swing", 0, 0, 0},
    };
    std::string state;
    for (size_t i = 0; i < std::size(frames); ++i) {
        const Frame& f = frames[i];
        // Play restarts a state, so it is called only when the name changes; otherwise the swing
        // would never get past its first step.
        if (state != f.state) a->Play(f.state, 0);
        state = f.state;
        a->SetLayerWeight(1, f.lean);
        a->SetLayerWeight(2, f.tilt);
        a->Step(f.seconds);

        // The same bones, a new animator, the same playback: one blend.
        GameObject* root2 = GameObject::Create("Runner 2");
        GameObject* hips2 = GameObject::Create("Hips", &root2->transform());
        GameObject* spine2 = GameObject::Create("Spine", &hips2->transform());
        GameObject* head2 = GameObject::Create("Head", &spine2->transform());
        spine2->transform().SetLocalRotation(Quaternion::Euler(0, 10, 0));
        std::shared_ptr<AnimatorController> controller2;
        build(controller2);
        auto* fresh = root2->AddComponent<Animator>();
        fresh->SetController(controller2);
        // Takes over the state and the time of each of the three layers, so the new animator
        // samples the same moment. The step of no time below then writes the pose without moving
        // on from it.
        for (int layer = 0; layer < 3; ++layer)
            fresh->Play(a->GetCurrentAnimatorStateInfo(layer).name, layer,
                        a->GetCurrentAnimatorStateInfo(layer).normalizedTime);
        fresh->SetLayerWeight(1, f.lean);
        fresh->SetLayerWeight(2, f.tilt);
        fresh->Step(0.0f);

        for (auto [mine, theirs] : {std::pair{spine, spine2}, std::pair{head, head2}}) {
            Quaternion got = mine->transform().localRotation();
            Quaternion want = theirs->transform().localRotation();
            // Compares the bits, with no tolerance: even a rounding difference between a kept
            // rotation and a newly blended one fails, and so does a quaternion with all signs
            // flipped, though it is the same rotation.
            EXPECT_EQ(std::memcmp(&got, &want, sizeof want), 0)
                << "frame " << i << " " << mine->name();
        }
        Destroy(root2);
    }
}

// A transition that waits on a trigger or bool is passed over while it is
// clear; once it is set, the rest of the conditions and the exit time still
// decide, in any order, and a trigger left unused stays set.
TEST_F(AnimatorTest, ATransitionWaitingOnASwitchStillTestsEverythingElse) {
    using Mode = AnimatorConditionMode;
    struct Condition {
        Mode mode;
        const char* parameter;
        float threshold;
    };
    // The inputs for one step of 0.25 s. A false trigger means it is not set in this frame, not
    // that it is cleared, so one from an earlier frame may still be waiting.
    struct Frame {
        bool trigger, flag;
        float amount;
        bool there;  // in B after the frame
    };
    struct Case {
        const char* label;
        std::vector<Condition> conditions;
        float exitTime;  // 0: none
        std::vector<Frame> frames;
    };
    // In "trigger, then a float" the trigger is set only in the first frame, while f is 0.4 and
    // fails the 0.5 threshold. It must still be set in the third, when 0.6 lets the transition
    // through. The rows with the conditions swapped expect the same. A float or a missing
    // parameter tested with If never passes, even with the amount at 1.
    const Case cases[] = {
        {"trigger", {{Mode::If, "t", 0}}, 0, {{false, false, 0, false}, {true, false, 0, true}}},
        {"bool", {{Mode::If, "b", 0}}, 0, {{false, false, 0, false}, {false, true, 0, true}}},
        {"bool not",
         {{Mode::IfNot, "b", 0}},
         0,
         {{false, true, 0, false}, {false, false, 0, true}}},
        {"trigger, then a float",
         {{Mode::If, "t", 0}, {Mode::Greater, "f", 0.5f}},
         0,
         {{true, false, 0.4f, false}, {false, false, 0.4f, false}, {false, false, 0.6f, true}}},
        {"a float, then the trigger",
         {{Mode::Greater, "f", 0.5f}, {Mode::If, "t", 0}},
         0,
         {{false, false, 0.6f, false}, {true, false, 0.4f, false}, {false, false, 0.6f, true}}},
        {"trigger and bool",
         {{Mode::If, "t", 0}, {Mode::If, "b", 0}},
         0,
         {{true, false, 0, false}, {false, false, 0, false}, {false, true, 0, true}}},
        {"bool not, then the trigger",
         {{Mode::IfNot, "b", 0}, {Mode::If, "t", 0}},
         0,
         {{true, true, 0, false}, {false, false, 0, true}}},
        {"the float tested as a switch", {{Mode::If, "f", 0}}, 0, {{true, true, 1, false}}},
        {"no such parameter", {{Mode::If, "missing", 0}}, 0, {{true, true, 1, false}}},
        {"trigger after the exit time",
         {{Mode::If, "t", 0}},
         0.75f,
         {{true, false, 0, false}, {false, false, 0, false}, {false, false, 0, true}}},
    };
    // Every case runs twice, once with the transition on state A and once as an any-state
    // transition, since both must follow the same rules.
    for (bool anyState : {false, true})
        for (const Case& c : cases) {
            Runtime::ResetForTests();
            SetUp();
            controller->AddParameter("t", AnimatorParameterType::Trigger);
            controller->AddParameter("b", AnimatorParameterType::Bool);
            controller->AddParameter("f", AnimatorParameterType::Float);
            auto& base = controller->AddLayer("Base");
            // This reference is used again after B has been added, so the layer must keep its
            // states where they are when it grows.
            AnimatorState& from = base.AddState("A", HipsAt(0));
            base.AddState("B", HipsAt(1));
            AnimatorTransition& t =
                anyState ? base.AddAnyStateTransition("B", 0) : from.AddTransition("B", 0);
            // The conditions are added in the table's order, because part of what is checked is
            // that the order makes no difference.
            for (const Condition& k : c.conditions)
                t.When(k.mode, k.parameter, k.threshold);
            if (c.exitTime > 0) t.WithExitTime(c.exitTime);
            Animator* a = Start();
            for (size_t i = 0; i < c.frames.size(); ++i) {
                const Frame& f = c.frames[i];
                // Only ever set, never reset, so whether it is still there in a later frame is up
                // to the animator. The bool and the float are written in every frame.
                if (f.trigger) a->SetTrigger("t");
                a->SetBool("b", f.flag);
                a->SetFloat("f", f.amount);
                // Frames of a quarter second: the exit time comes in the third.
                a->Step(0.25f);
                EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).IsName("B"), f.there)
                    << c.label << (anyState ? " (any state)" : "") << ", frame " << i;
            }
        }
}

// A listener may hand the animator another controller, dropping the last
// hold on the one whose clip raised the event, and then hear the events of
// the new one; the rest of the frame reads neither.
TEST_F(AnimatorTest, AListenerMayReplaceTheControllerThatRaisedTheEvent) {
    // Both events of this clip fall at 0.1 s, so the second is still due when the listener
    // replaces the controller during the first. It is expected to be delivered all the same.
    auto first = HipsAt(2, "First");
    first->AddEvent({0.1f, "Swap", "", 0, 0});
    first->AddEvent({0.1f, "AfterSwap", "", 0, 0});
    controller->AddLayer("Base").AddState("First", first);
    Animator* a = Start();
    // A weak pointer watches the old controller without keeping it alive, so it can show that the
    // animator really let go of it.
    std::weak_ptr<AnimatorController> old = controller;
    controller.reset();  // the animator holds the only reference
    auto second = HipsAt(5, "Second");
    second->AddEvent({0.05f, "Second", "", 0, 0});
    auto next = std::make_shared<AnimatorController>();
    next->AddLayer("Base").AddState("Second", second);
    std::vector<std::string> heard;
    a->onAnimationEvent += [&](const AnimationEvent& e) {
        heard.push_back(e.functionName);
        // Runs while the animator is still handing out events. The listener belongs to the
        // animator and not to the controller, so it goes on to hear the new clip's event too.
        if (e.functionName == "Swap") a->SetController(next);
    };
    // Ten frames are about 0.167 s: 0.1 s up to the swap and 0.05 s to the new clip's event, with
    // about a frame to spare.
    Frames(10);
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(heard, (std::vector<std::string>{"Swap", "AfterSwap", "Second"}));
    EXPECT_FLOAT_EQ(HipsX(), 5.0f);
}

// A clip several states or layers play is blended as if each played its own
// copy: once per sample, over what each layer animates.
TEST_F(AnimatorTest, AClipSharedByStatesAndLayersBlendsLikeCopiesOfIt) {
    // The wave moves Hips and Arm but not Spine, while lean moves Spine and Arm. Going between
    // them therefore leaves bones that only one side of a fade animates.
    auto wave = std::make_shared<AnimationClip>("Wave");
    wave->AddPositionKey("Hips", 0.0f, {2, 0, 0});
    wave->AddPositionKey("Hips", 0.5f, {3, 0, 0});
    wave->AddRotationKey("Arm", 0.0f, Quaternion::Euler(0, 0, -20));
    wave->AddRotationKey("Arm", 0.5f, Quaternion::Euler(0, 0, 70));
    wave->SetLength(1.0f);
    auto lean = std::make_shared<AnimationClip>("Lean");
    lean->AddPositionKey("Hips/Spine", 0.0f, {0, 3, 0});
    lean->AddRotationKey("Arm", 0.0f, Quaternion::Euler(30, 0, 0));
    // With shared set, states A and B and the upper layer all hold the same clip object; otherwise
    // each gets its own copy. Apart from that the two controllers are alike, so any difference in
    // the pose comes from the sharing.
    auto build = [&](bool shared) {
        auto copy = [&] { return shared ? wave : std::make_shared<AnimationClip>(*wave); };
        auto c = std::make_shared<AnimatorController>();
        auto& base = c->AddLayer("Base");
        base.AddState("A", copy());
        base.AddState("B", copy());
        base.AddState("Lean", lean);
        // At half weight this layer's wave blends with the base's, so in a fade from A to B one
        // clip is used three times in a frame, possibly at different times.
        c->AddLayer("Over", 0.5f).AddState("Wave", copy());
        return c;
    };
    controller = build(true);
    Animator* a = Start();
    GameObject* root2 = GameObject::Create("Runner 2");
    GameObject* hips2 = GameObject::Create("Hips", &root2->transform());
    GameObject* spine2 = GameObject::Create("Spine", &hips2->transform());
    GameObject* arm2 = GameObject::Create("Arm", &root2->transform());
    auto* b = root2->AddComponent<Animator>();
    b->SetController(build(false));
    // A rest the wave leaves the spine at, away from zero.
    spine->transform().SetLocalPosition({0, 1, 0});
    // Both rigs need the same rest before the first frame, or the comparison would fail for a
    // reason that has nothing to do with clips.
    spine2->transform().SetLocalPosition({0, 1, 0});

    // Names that follow themselves fade a state into itself, and A to B fades between two states
    // with the same clip.
    const char* states[] = {"A", "A", "B", "Lean", "Lean", "A", "B"};
    for (const char* state : states) {
        // Both animators get the same call before the same ticks. Two frames are about 0.033 s of
        // a 0.05 s fade, so the next call arrives while this fade is still running.
        for (Animator* x : {a, b})
            x->CrossFade(state, 0.05f, 0);
        Frames(2);
        for (auto [mine, theirs] :
             {std::pair{hips, hips2}, std::pair{spine, spine2}, std::pair{arm, arm2}}) {
            Vector3 p = mine->transform().localPosition(), q = theirs->transform().localPosition();
            Quaternion r = mine->transform().localRotation(),
                       s = theirs->transform().localRotation();
            // Bitwise again, for position and rotation alike: sampling a shared clip once must
            // give the very numbers that separate copies give, not just close ones.
            EXPECT_EQ(std::memcmp(&p, &q, sizeof p), 0) << state << " " << mine->name();
            EXPECT_EQ(std::memcmp(&r, &s, sizeof r), 0) << state << " " << mine->name();
        }
    }
    // In the wave the spine stays at its rest, counted once.
    EXPECT_FLOAT_EQ(spine->transform().localPosition().y, 1.0f);
}
