/*
 * Builds the one-shot moves of the spring and the jump ramp as keyframes in code. Each public
 * function fills a clip, wraps it in a controller through Once and lets Waiting put a disabled
 * animator on the object it was given. The controller is a function static, built on the first
 * call and shared by later ones, while each object gets its own animator. Clips find their targets
 * by child name, so the templates must keep those names.
 */
#include "content/track/jump_animations.h"

#include <initializer_list>
#include <memory>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/anim/controller.h"

using engine::AnimationClip;
using engine::AnimatorController;
using engine::Vector3;

namespace Content {

namespace {

struct ScaleKey {
    float time;
    Vector3 scale;
};

// The path is relative to the object that carries the animator. Keys go in as listed, so list them
// in rising time.
void Scale(AnimationClip& clip, const char* path, std::initializer_list<ScaleKey> keys) {
    for (const ScaleKey& k : keys)
        clip.AddScaleKey(path, k.time, k.scale);
}

// Plays `clip` once, then rests in a state without one.
std::shared_ptr<const AnimatorController> Once(const char* name,
                                               std::shared_ptr<AnimationClip> clip) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->name = name;
    engine::AnimatorLayer& base = ctrl->AddLayer("Base");
    // Exit time 1 is the clip's end, and the zero duration switches without a blend. The target
    // state is named here before it is added below.
    base.AddState("Play", std::move(clip)).AddTransition("Rest", 0.0f).WithExitTime(1.0f);
    base.AddState("Rest");
    // Starting in "Play" means that enabling the animator is enough to fire the move; no parameter
    // is needed.
    base.defaultState = "Play";
    return ctrl;
}

engine::Animator* Waiting(engine::GameObject& go,
                          const std::shared_ptr<const AnimatorController>& controller) {
    auto* animator = go.AddComponent<engine::Animator>();
    animator->SetController(controller);
    // Left enabled, the move would play as soon as the pad appears.
    animator->SetEnabled(false);
    return animator;
}

}  // namespace

engine::Animator* AddSpringAnimation(engine::GameObject& model) {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto clip = std::make_shared<AnimationClip>("Spring", false);
        // The swings about 1 die down: 0.5, 1.45, 0.85, 1.06, then rest.
        Scale(*clip, "Coils",
              {{0.0f, {1, 1, 1}},
               {0.07f, {1.08f, 0.5f, 1.08f}},
               {0.18f, {0.95f, 1.45f, 0.95f}},
               {0.3f, {1.02f, 0.85f, 1.02f}},
               {0.42f, {1.0f, 1.06f, 1.0f}},
               {0.55f, {1, 1, 1}}});
        // Must equal the height SpringTemplate gives "Top", or the pad would jump when the
        // animator starts. The key times match those of the coils, so pad and coils move together.
        const float top = 0.78f;
        // Spelling out the first pair lets the compiler deduce the type of the braced ones after
        // it.
        for (auto [time, y] : {std::pair{0.0f, top},
                               {0.07f, 0.45f},
                               {0.18f, 1.05f},
                               {0.3f, 0.7f},
                               {0.42f, 0.82f},
                               {0.55f, top}})
            clip->AddPositionKey("Top", time, Vector3(0, y, 0));
        return Once("Spring", clip);
    }();
    return Waiting(model, controller);
}

engine::Animator* AddRampPunch(engine::GameObject& root) {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto clip = std::make_shared<AnimationClip>("Ramp Punch", false);
        Scale(*clip, "graphic",
              {{0.0f, {1, 1, 1}},
               {0.06f, {1.06f, 0.8f, 1.06f}},
               {0.18f, {0.97f, 1.12f, 0.97f}},
               {0.3f, {1.01f, 0.96f, 1.01f}},
               {0.4f, {1, 1, 1}}});
        return Once("Ramp Punch", clip);
    }();
    return Waiting(root, controller);
}

}  // namespace Content
