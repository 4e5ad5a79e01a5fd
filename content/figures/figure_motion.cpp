/*
 * Moves a figure one way through waiting, thrown and loose, checked once per Update. While it
 * waits or flies in one piece the animator poses it; once the hip body stops being kinematic,
 * LetGo hands the bones to the physics and Settle watches until they rest. The component then
 * switches itself off.
 */
#include "content/figures/figure_motion.h"

#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "game/gameplay/player.h"

namespace Content {

void SetInWorld(engine::Rigidbody& body, bool inWorld) {
    body.SetEnabled(inWorld);
    for (engine::Collider* c : body.gameObject()->GetComponents<engine::Collider>())
        c->SetEnabled(inWorld);
    if (auto* joint = body.gameObject()->GetComponent<engine::Joint>()) joint->SetEnabled(inWorld);
}

// Remembers whether there was a parent, so a figure placed without one is not taken for thrown.
// Updating at once stops a far figure's animator without waiting a frame.
void FigureMotion::Start() {
    hadParent_ = transform()->parent() != nullptr;
    Update();
}

void FigureMotion::LetGo() {
    loose_ = true;
    // The animator stops before the limbs join the physics, or both would move the same bones.
    if (anim) anim->SetEnabled(false);
    if (face) face->SetBlendShapeWeight(0, 100.0f);
    // The push given to every part waits on the parts that were out of the
    // world; they join the hips where the hips carried them.
    for (engine::Rigidbody* limb : limbs)
        if (limb) SetInWorld(*limb, true);
}

void FigureMotion::Settle() {
    if (!hip) {
        SetEnabled(false);
        return;
    }
    bool moving = hip->velocity().magnitude() > kRestSpeed;
    for (engine::Rigidbody* limb : limbs)
        moving = moving || (limb && limb->velocity().magnitude() > kRestSpeed);
    // Any part above the limit restarts the count, so a twitch after 0.4 seconds of rest costs the
    // full 0.5 again.
    still_ = moving ? 0.0f : still_ + engine::Time::deltaTime();
    if (still_ < kRestTime) return;
    hip->Sleep();
    for (engine::Rigidbody* limb : limbs)
        if (limb) limb->Sleep();
    SetEnabled(false);
}

void FigureMotion::Update() {
    if (loose_) {
        Settle();
        return;
    }
    // Tested before the animator, so a pushed figure lets go whatever state its animator is in.
    if (hip && !hip->isKinematic()) {
        LetGo();
        return;
    }
    if (!anim || !anim->gameObject()->activeInHierarchy()) {
        SetEnabled(false);
        return;
    }
    if (!thrown_ && hadParent_ && !transform()->parent()) {
        // Taken off its set-up in one piece: it flies, flailing.
        thrown_ = true;
        if (face) face->SetBlendShapeWeight(0, 100.0f);
        anim->SetTrigger("_hit");
    }
    const HC::Core::Player* runner = HC::Core::Player::user;
    const bool near = runner && engine::Vector3::Distance(runner->transform()->position(),
                                                          transform()->position()) < wakeDistance;
    // A thrown figure keeps flailing even beyond wakeDistance; with no runner, a waiting one stays
    // still.
    const bool play = thrown_ || near;
    if (anim->enabled() != play) anim->SetEnabled(play);
}

}  // namespace Content
