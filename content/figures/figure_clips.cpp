/*
 * Keys short clips bone by bone and wires them into two controllers, one for the trainer and one
 * for a finish figure. Clips are built from lists of keys through Rotate and Bob, and a looping
 * clip with moving keys ends on the pose it starts from, so the loop has no jump. Hips heights
 * start from the given figure's own rest position, so one clip recipe fits looks of different
 * size. Triggers enter their states through OnTrigger, so the names there must match the
 * parameters and states added to the controller.
 */
#include "content/figures/figure_clips.h"

using engine::AnimationClip;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::Quaternion;
using engine::Vector3;

namespace Content::Figure {

void Rotate(AnimationClip& clip, Bone bone, std::initializer_list<Key> keys) {
    for (const Key& k : keys)
        clip.AddRotationKey(BonePath(bone), k.time, Quaternion::Euler(k.euler));
}

// The keys are whole positions, not offsets, so the rest position has to be added or the hips
// would drop to the model's origin. The hips hang directly under the model root, which is why
// their model-space rest position serves as a local one.
void Bob(AnimationClip& clip, Vector3 hips, std::initializer_list<std::pair<float, float>> keys) {
    for (const auto& [time, lift] : keys)
        clip.AddPositionKey(BonePath(Hips), time, hips + Vector3(0, lift, 0));
}

// The legs run half a period apart, and each arm opposes the leg on its own side: at time 0 the
// left leg is at -swing and the left arm at +arm. A swing of 48 gives arms of about 52.8.
Clip Run(const char* name, Vector3 hips, float swing, float spread, float sway, float period) {
    auto c = std::make_shared<AnimationClip>(name, true);
    const float T = period;
    Rotate(*c, LegL,
           {{0, {-swing, 0, -spread}}, {T / 2, {swing, 0, -spread}}, {T, {-swing, 0, -spread}}});
    Rotate(*c, LegR,
           {{0, {swing, 0, spread}}, {T / 2, {-swing, 0, spread}}, {T, {swing, 0, spread}}});
    float arm = swing * 1.1f;
    // Legs set wider push the arms out too: a spread of 0 leaves them at 6, a spread of 4 puts
    // them at 16.
    float out = 6.0f + spread * 2.5f;
    Rotate(*c, ArmL, {{0, {arm, 0, -out}}, {T / 2, {-arm, 0, -out}}, {T, {arm, 0, -out}}});
    Rotate(*c, ArmR, {{0, {-arm, 0, out}}, {T / 2, {arm, 0, out}}, {T, {-arm, 0, out}}});
    Rotate(*c, Spine, {{0, {8, 0, sway}}, {T / 2, {8, 0, -sway}}, {T, {8, 0, sway}}});
    // The body is highest midway between the leg extremes, once for each step. With a period of
    // 0.42 the peaks fall at 0.105 and 0.315 seconds.
    Bob(*c, hips, {{0, 0}, {T / 4, 0.06f}, {T / 2, 0}, {T * 3 / 4, 0.06f}, {T, 0}});
    return c;
}

namespace {

// Reads the stretched skeleton, so a look with a size.y of 1.2 rests at 1.14 instead of 0.95.
Vector3 HipsRest(const Model& figure) {
    return figure.bones()[Hips].position;
}

// Light on its toes, fists loosely up: ready to go.
Clip TrainerIdle(const Model& figure) {
    auto c = std::make_shared<AnimationClip>("Idle", true);
    const float T = 0.7f;
    Bob(*c, HipsRest(figure), {{0, 0}, {T / 2, 0.05f}, {T, 0}});
    Rotate(*c, ArmL, {{0, {-35, 0, -12}}, {T / 2, {-45, 0, -14}}, {T, {-35, 0, -12}}});
    Rotate(*c, ArmR, {{0, {-45, 0, 14}}, {T / 2, {-35, 0, 12}}, {T, {-45, 0, 14}}});
    Rotate(*c, Chest, {{0, {4, -6, 0}}, {T / 2, {4, 6, 0}}, {T, {4, -6, 0}}});
    Rotate(*c, LegL, {{0, {0, 0, -3}}, {T / 2, {-6, 0, -3}}, {T, {0, 0, -3}}});
    Rotate(*c, LegR, {{0, {-6, 0, 3}}, {T / 2, {0, 0, 3}}, {T, {-6, 0, 3}}});
    return c;
}

// A high front kick with the right leg, arms thrown back for balance.
Clip Kick(const Model& figure) {
    auto c = std::make_shared<AnimationClip>("Kick", false);
    // The leg draws back to 25 first, then strikes at 0.25 seconds; the other tracks peak at that
    // same moment.
    Rotate(*c, LegR,
           {{0, {0, 0, 0}}, {0.12f, {25, 0, 0}}, {0.25f, {-100, 0, 0}}, {0.5f, {0, 0, 0}}});
    Rotate(*c, LegL, {{0, {0, 0, 0}}, {0.25f, {10, 0, 0}}, {0.5f, {0, 0, 0}}});
    Rotate(*c, Spine, {{0, {0, 0, 0}}, {0.25f, {-18, 0, 0}}, {0.5f, {0, 0, 0}}});
    // The arms start and end on the first arm keys of TrainerIdle, so the fade back to Idle finds
    // them in place. Change both together.
    Rotate(*c, ArmL, {{0, {-35, 0, -12}}, {0.25f, {30, 0, -50}}, {0.5f, {-35, 0, -12}}});
    Rotate(*c, ArmR, {{0, {-45, 0, 14}}, {0.25f, {30, 0, 50}}, {0.5f, {-45, 0, 14}}});
    Bob(*c, HipsRest(figure), {{0, 0}, {0.25f, 0.12f}, {0.5f, 0}});
    return c;
}

// The arms turn inward, with z signs opposite to the trainer's, which brings the fists together in
// front.
Clip Guard(const Model& figure) {
    auto c = std::make_shared<AnimationClip>("Idle", true);
    const float T = 0.8f;
    Bob(*c, HipsRest(figure), {{0, 0}, {T / 2, -0.04f}, {T, 0}});
    Rotate(*c, ArmL, {{0, {-70, 0, 20}}, {T / 2, {-80, 0, 24}}, {T, {-70, 0, 20}}});
    Rotate(*c, ArmR, {{0, {-80, 0, -24}}, {T / 2, {-70, 0, -20}}, {T, {-80, 0, -24}}});
    Rotate(*c, Chest, {{0, {6, 8, 0}}, {T / 2, {6, -8, 0}}, {T, {6, 8, 0}}});
    // A single key holds the head still, tilted back against most of the chest's forward lean of
    // 6.
    Rotate(*c, Head, {{0, {-4, 0, 0}}});
    return c;
}

// The arms pump in turn: one is at 140 while the other is at 165.
Clip Cheer(const Model& figure) {
    auto c = std::make_shared<AnimationClip>("Idle", true);
    const float T = 1.0f;
    Bob(*c, HipsRest(figure), {{0, 0}, {T / 4, 0.08f}, {T / 2, 0}, {T * 3 / 4, 0.08f}, {T, 0}});
    Rotate(*c, ArmL, {{0, {0, 0, -140}}, {T / 2, {0, 0, -165}}, {T, {0, 0, -140}}});
    Rotate(*c, ArmR, {{0, {0, 0, 165}}, {T / 2, {0, 0, 140}}, {T, {0, 0, 165}}});
    Rotate(*c, Head, {{0, {0, 0, 6}}, {T / 2, {0, 0, -6}}, {T, {0, 0, 6}}});
    return c;
}

// Arms and legs windmilling: thrown through the air.
Clip Flail() {
    // Only rotations are keyed, so no figure is needed and the hips keep no height from this clip.
    // Unlike in Run, the arm and leg of one side swing together.
    auto c = std::make_shared<AnimationClip>("Hit", true);
    const float T = 0.4f;
    Rotate(*c, ArmL, {{0, {-60, 0, -120}}, {T / 2, {40, 0, -60}}, {T, {-60, 0, -120}}});
    Rotate(*c, ArmR, {{0, {40, 0, 60}}, {T / 2, {-60, 0, 120}}, {T, {40, 0, 60}}});
    Rotate(*c, LegL, {{0, {-50, 0, -15}}, {T / 2, {30, 0, -15}}, {T, {-50, 0, -15}}});
    Rotate(*c, LegR, {{0, {30, 0, 15}}, {T / 2, {-50, 0, 15}}, {T, {30, 0, 15}}});
    Rotate(*c, Spine, {{0, {-15, 0, 0}}});
    Rotate(*c, Head, {{0, {-20, 0, 0}}});
    return c;
}

// The transition starts from any state, so a trigger can cut into whatever is playing.
void OnTrigger(engine::AnimatorLayer& layer, const char* trigger, const char* state, float fade) {
    engine::AnimatorTransition& t = layer.AddAnyStateTransition(state, fade);
    t.When(AnimatorConditionMode::If, trigger);
    // A trigger that found its state already playing would stay set otherwise.
    t.canTransitionToSelf = true;
}

}  // namespace

// Run has no way out of its own and lasts until "_kick". Kick does not loop and leaves by its exit
// time, to Idle and not back to Run.
std::shared_ptr<const AnimatorController> TrainerController(const Model& figure) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->name = "Trainer";
    ctrl->AddParameter("_emptyRun", AnimatorParameterType::Trigger);
    ctrl->AddParameter("_kick", AnimatorParameterType::Trigger);
    engine::AnimatorLayer& base = ctrl->AddLayer("Base");
    base.AddState("Idle", TrainerIdle(figure));
    base.AddState("Run", Run("Run", HipsRest(figure), 48.0f, 0.0f, 3.0f, 0.42f));
    base.AddState("Kick", Kick(figure)).AddTransition("Idle", 0.15f).WithExitTime(1.0f);
    base.defaultState = "Idle";
    OnTrigger(base, "_emptyRun", "Run", 0.15f);
    OnTrigger(base, "_kick", "Kick", 0.05f);
    return ctrl;
}

// Both waiting clips go under the one state name "Idle", so the rest of the controller is the same
// for either. Hit has no transition out: the flailing goes on until the animator is switched off.
std::shared_ptr<const AnimatorController> FigureController(const Model& figure, Idle idle) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->name = "Figure";
    ctrl->AddParameter("_hit", AnimatorParameterType::Trigger);
    engine::AnimatorLayer& base = ctrl->AddLayer("Base");
    base.AddState("Idle", idle == Idle::Guard ? Guard(figure) : Cheer(figure));
    base.AddState("Hit", Flail());
    base.defaultState = "Idle";
    OnTrigger(base, "_hit", "Hit", 0.1f);
    return ctrl;
}

}  // namespace Content::Figure
