#pragma once
// The jump pads' moves when they fire: the spring squashes and shoots up
// past its rest height before it settles; the jump ramp gives a short
// squash-and-stretch punch. Each is an animator that waits disabled until
// the pad enables it, plays its clip once and then rests.

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace Content {

// On the spring's model, whose children "Coils" (squashed about the base)
// and "Top" (the pad, moved up and down) it animates.
engine::Animator* AddSpringAnimation(engine::GameObject& model);

// On the ramp's root, punching the scale of its child "graphic".
engine::Animator* AddRampPunch(engine::GameObject& root);

}  // namespace Content
