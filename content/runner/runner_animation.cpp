// The runner's animations, keyed in code on its skeleton: a run that widens
// and sways as the runner fattens (a blend on "Blend"), jump, roll on double
// rails, balance on a single rail, the hit layer, the finish dance and the
// trampoline landing; the game's triggers switch between them.

#include <initializer_list>

#include "content/figures/figure_clips.h"
#include "content/runner/runner_model.h"
#include "engine/anim/clip.h"

using engine::AnimationClip;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::Quaternion;
using engine::Vector3;

namespace Content::RunnerModel {

namespace {

using Figure::Clip;
using Figure::Rotate;

// Hips heights over time, above or below the rest height.
void Bob(AnimationClip& clip, std::initializer_list<std::pair<float, float>> keys) {
    Figure::Bob(clip, Bones()[Hips].position, keys);
}

Clip Run(const char* name, float swing, float spread, float sway) {
    return Figure::Run(name, Bones()[Hips].position, swing, spread, sway);
}

Clip Idle() {
    auto c = std::make_shared<AnimationClip>("Idle", true);
    Rotate(*c, Chest, {{0, {0, 0, 0}}, {0.75f, {3, 0, 0}}, {1.5f, {0, 0, 0}}});
    Rotate(*c, ArmL, {{0, {0, 0, -5}}, {0.75f, {0, 0, -8}}, {1.5f, {0, 0, -5}}});
    Rotate(*c, ArmR, {{0, {0, 0, 5}}, {0.75f, {0, 0, 8}}, {1.5f, {0, 0, 5}}});
    return c;
}

Clip Jump() {
    auto c = std::make_shared<AnimationClip>("Jump", false);
    Rotate(*c, LegL, {{0, {0, 0, 0}}, {0.2f, {-55, 0, -5}}});
    Rotate(*c, LegR, {{0, {0, 0, 0}}, {0.2f, {-20, 0, 5}}});
    Rotate(*c, ArmL, {{0, {0, 0, 0}}, {0.2f, {0, 0, -150}}});
    Rotate(*c, ArmR, {{0, {0, 0, 0}}, {0.2f, {0, 0, 150}}});
    Rotate(*c, Spine, {{0, {0, 0, 0}}, {0.2f, {-6, 0, 0}}});
    return c;
}

// Curled into a ball that rolls along the rails.
Clip Roll() {
    auto c = std::make_shared<AnimationClip>("Roll", true);
    Vector3 rest = Bones()[Hips].position;
    for (int i = 0; i <= 4; ++i) {
        float t = 0.5f * static_cast<float>(i) / 4.0f;
        c->AddRotationKey(BonePath(Hips), t,
                          Quaternion::Euler(90.0f * static_cast<float>(i), 0, 0));
        c->AddPositionKey(BonePath(Hips), t, rest + Vector3(0, 0.05f, 0));
    }
    for (Bone b : {LegL, LegR})
        Rotate(*c, b, {{0, {-110, 0, 0}}});
    Rotate(*c, ArmL, {{0, {-100, 0, 20}}});
    Rotate(*c, ArmR, {{0, {-100, 0, -20}}});
    Rotate(*c, Spine, {{0, {40, 0, 0}}});
    Rotate(*c, Head, {{0, {30, 0, 0}}});
    return c;
}

// Arms out for balance, small careful steps.
Clip Balance() {
    auto c = std::make_shared<AnimationClip>("Balance", true);
    const float T = 1.2f;
    Rotate(*c, ArmL, {{0, {0, 0, -82}}, {T / 2, {0, 0, -92}}, {T, {0, 0, -82}}});
    Rotate(*c, ArmR, {{0, {0, 0, 92}}, {T / 2, {0, 0, 82}}, {T, {0, 0, 92}}});
    Rotate(*c, LegL, {{0, {-12, 0, 0}}, {T / 2, {12, 0, 0}}, {T, {-12, 0, 0}}});
    Rotate(*c, LegR, {{0, {12, 0, 0}}, {T / 2, {-12, 0, 0}}, {T, {12, 0, 0}}});
    Bob(*c, {{0, 0}, {T / 4, 0.03f}, {T / 2, 0}, {T * 3 / 4, 0.03f}, {T, 0}});
    return c;
}

// A shove with both arms, played on the hit layer over whatever runs below.
Clip Hit() {
    auto c = std::make_shared<AnimationClip>("Hit", false);
    Rotate(*c, Chest, {{0, {0, 0, 0}}, {0.1f, {18, 0, 0}}, {0.3f, {0, 0, 0}}});
    Rotate(*c, ArmL, {{0, {0, 0, 0}}, {0.1f, {-85, 0, 10}}, {0.3f, {-30, 0, 0}}});
    Rotate(*c, ArmR, {{0, {0, 0, 0}}, {0.1f, {-85, 0, -10}}, {0.3f, {-30, 0, 0}}});
    return c;
}

Clip Finish() {
    auto c = std::make_shared<AnimationClip>("Finish", true);
    const float T = 0.6f;
    Rotate(*c, ArmL, {{0, {0, 0, -150}}, {T / 2, {0, 0, -170}}, {T, {0, 0, -150}}});
    Rotate(*c, ArmR, {{0, {0, 0, 170}}, {T / 2, {0, 0, 150}}, {T, {0, 0, 170}}});
    Rotate(*c, Head, {{0, {0, 0, 8}}, {T / 2, {0, 0, -8}}, {T, {0, 0, 8}}});
    Bob(*c, {{0, 0}, {T / 2, 0.18f}, {T, 0}});
    return c;
}

Clip TrampolineLand() {
    auto c = std::make_shared<AnimationClip>("TrampolineLand", false);
    Bob(*c, {{0, 0}, {0.15f, -0.25f}, {0.4f, 0}});
    Rotate(*c, LegL, {{0, {0, 0, 0}}, {0.15f, {-40, 0, -12}}, {0.4f, {0, 0, 0}}});
    Rotate(*c, LegR, {{0, {0, 0, 0}}, {0.15f, {-40, 0, 12}}, {0.4f, {0, 0, 0}}});
    Rotate(*c, ArmL, {{0, {0, 0, -20}}, {0.15f, {0, 0, -70}}, {0.4f, {0, 0, -10}}});
    Rotate(*c, ArmR, {{0, {0, 0, 20}}, {0.15f, {0, 0, 70}}, {0.4f, {0, 0, 10}}});
    return c;
}

std::shared_ptr<AnimatorController> Build() {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->name = "Runner";
    for (const char* trigger : {"_run", "_jump", "_jumpEnd", "_roll", "_runFrom", "_balance",
                                "_hit", "_finish", "_endJumpTrampoline"})
        ctrl->AddParameter(trigger, AnimatorParameterType::Trigger);
    ctrl->AddParameter("_onAir", AnimatorParameterType::Bool);
    ctrl->AddParameter("Blend", AnimatorParameterType::Float);

    engine::AnimatorLayer& base = ctrl->AddLayer("Base");
    base.AddState("Idle", Idle());
    engine::AnimatorState& run = base.AddState("Run");
    run.blendTree.parameter = "Blend";
    // Long light strides when thin; a heavy waddle, legs apart and the body
    // rolling from side to side, when fat.
    run.blendTree.AddChild(Run("Run", 40.0f, 0.0f, 2.0f), 0.0f);
    run.blendTree.AddChild(Run("Fat Run", 18.0f, 13.0f, 12.0f), 1.0f, 0.8f);
    base.AddState("Jump", Jump());
    base.AddState("Roll", Roll());
    base.AddState("Balance", Balance());
    base.AddState("Finish", Finish());
    base.AddState("TrampolineLand", TrampolineLand())
        .AddTransition("Idle", 0.2f)
        .WithExitTime(1.0f);
    base.defaultState = "Idle";

    auto on = [&](const char* trigger, const char* state, float fade, bool restart) {
        engine::AnimatorTransition& t = base.AddAnyStateTransition(state, fade);
        t.When(AnimatorConditionMode::If, trigger);
        // A trigger that found its state already playing would stay set and cut the next one short.
        t.canTransitionToSelf = restart;
    };
    on("_run", "Run", 0.15f, true);
    on("_runFrom", "Run", 0.2f, true);
    on("_jumpEnd", "Run", 0.15f, true);
    on("_jump", "Jump", 0.08f, true);
    on("_roll", "Roll", 0.15f, true);
    on("_balance", "Balance", 0.2f, true);
    on("_finish", "Finish", 0.2f, true);
    on("_endJumpTrampoline", "TrampolineLand", 0.05f, true);

    // The hit layer: its weight is faded in and out by the game.
    engine::AnimatorLayer& hit = ctrl->AddLayer("Hit", 0.0f);
    hit.AddState("Empty");
    hit.AddState("Hit", Hit()).AddTransition("Empty", 0.1f).WithExitTime(1.0f);
    hit.defaultState = "Empty";
    engine::AnimatorTransition& punch = hit.AddAnyStateTransition("Hit", 0.05f);
    punch.When(AnimatorConditionMode::If, "_hit");
    punch.canTransitionToSelf = true;
    return ctrl;
}

}  // namespace

const std::shared_ptr<const AnimatorController>& Controller() {
    static const std::shared_ptr<const AnimatorController> controller = Build();
    return controller;
}

}  // namespace Content::RunnerModel
