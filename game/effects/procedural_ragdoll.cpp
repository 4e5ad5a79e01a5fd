/*
 * Applies the balancing forces on each physics step and handles the swap between the animated
 * skeleton and its physics twin. The balance flag and the reset timer carry the state from one
 * step to the next. Both swaps copy the pose by bone name before the other figure is shown, so it
 * takes over where the first one was.
 */
#include "game/effects/procedural_ragdoll.h"

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/effects/skeleton.h"
#include "game/gameplay/player.h"

namespace HC::Core {

using engine::Vector3;

void ProceduralRagdoll::Balance() {
    if (balance)
        for (const BodyPart& part : partsForBalance)
            if (part.rg) part.rg->AddForce(Vector3::up() * part.force, engine::ForceMode::Force);
    for (const BodyPart& part : legs)
        if (part.rg) part.rg->AddForce(Vector3::down() * part.force, engine::ForceMode::Force);

    // A fast hip rearms the timer on each step, so the three seconds run from the last fast step,
    // not the first. With a fixed step of 0.02 s that is about 150 steps without lift, while the
    // legs are still pushed down.
    if (hip && hip->velocity().magnitude() > breakBalanceMagnitude) {
        balance = false;
        resetBalanceTime = 3.0f;
    }
    if (resetBalanceTime > 0.0f) {
        resetBalanceTime -= engine::Time::fixedDeltaTime();
        if (resetBalanceTime <= 0.0f) balance = true;
    }
}

void ProceduralRagdoll::EnableRagdoll() {
    engine::Rigidbody* body = characterLogic ? characterLogic->rg : nullptr;
    // Read before the switch: a kinematic body stops.
    const Vector3 velocity = body ? body->velocity() : Vector3::zero();
    if (body) body->SetIsKinematic(true);
    for (const BodyPart& part : partsForBalance)
        if (part.rg) part.rg->SetVelocity(velocity);
    Skeleton::CopyPoseByName(Skeleton::DepthFirst(originalHip), Skeleton::DepthFirst(ragdollHip));
    if (!ragdoll) return;
    // Detached before the character is hidden, since under an inactive parent the ragdoll would
    // stay hidden too.
    ragdoll->SetParent(nullptr, true);
    if (character) character->gameObject()->SetActive(false);
    ragdoll->gameObject()->SetActive(true);
}

void ProceduralRagdoll::DisableRagdoll() {
    if (characterLogic && characterLogic->rg) characterLogic->rg->SetIsKinematic(false);
    Skeleton::CopyPoseByName(Skeleton::DepthFirst(ragdollHip), Skeleton::DepthFirst(originalHip));
    if (ragdoll && characterLogic && characterLogic->graphic)
        ragdoll->SetParent(characterLogic->graphic, true);
    if (character) character->gameObject()->SetActive(true);
    if (ragdoll) ragdoll->gameObject()->SetActive(false);
}

void ProceduralRagdoll::DebugHit() {
    if (!testHit) return;
    engine::Transform* from = testHit->transform();
    engine::GameObject* copy = engine::Instantiate(*testHit->gameObject());
    copy->transform().SetPositionAndRotation(from->position(), from->rotation());
    copy->SetActive(true);
    if (auto* body = copy->GetComponent<engine::Rigidbody>())
        body->AddForce(from->forward() * force, engine::ForceMode::VelocityChange);
}

}  // namespace HC::Core
