#include "engine/anim/animator_registry.h"

#include <algorithm>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine::anim {

namespace {

std::vector<Animator*>& Registry() {
    static std::vector<Animator*> animators;
    return animators;
}

// Counts removals, so a pass only searches the list after one happened.
unsigned long removals = 0;

bool Listed(Animator* a) {
    return std::find(Registry().begin(), Registry().end(), a) != Registry().end();
}

void StepAll() {
    // A copy: event listeners may enable or disable animators meanwhile.
    thread_local std::vector<Animator*> batch;
    batch = Registry();
    unsigned long removalsBefore = removals;
    for (Animator* a : batch) {
        // Disabled (maybe destroyed) during this pass: no longer listed.
        if (removals != removalsBefore && !Listed(a)) continue;
        if (!a->isActiveAndEnabled()) continue;
        float dt = a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                     : Time::deltaTime();
        a->Step(dt);
    }
}

void EnsureHook() {
    static bool added = false;
    if (added) return;
    added = true;
    Runtime::AddHook(FramePhase::Animation, StepAll);
}

}  // namespace

void RegisterAnimator(Animator* animator) {
    EnsureHook();
    auto& list = Registry();
    if (std::find(list.begin(), list.end(), animator) == list.end()) list.push_back(animator);
}

void UnregisterAnimator(Animator* animator) {
    if (std::erase(Registry(), animator) > 0) ++removals;
}

}  // namespace engine::anim
