#pragma once
// Engine-internal: the enabled animators, stepped by the runtime's animation
// phase. Keeping the list saves searching the scenes every frame.

namespace engine {
class Animator;
}

namespace engine::anim {

void RegisterAnimator(Animator* animator);
void UnregisterAnimator(Animator* animator);

}  // namespace engine::anim
