/*
 * Drives a simpler ragdoll whose behaviour depends on its type: Awake sets up the bodies, and
 * EnableRagdoll swaps in the thrown body for one type and merely turns off a collider for another.
 * A separate part decides the win, through a countdown, a floor check or a delayed call.
 */
#include "game/effects/ragdoll_low.h"

#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "game/core/user.h"
#include "game/effects/skeleton.h"
#include "game/gameplay/unit.h"

using engine::Vector3;

namespace {
void Win() {
    if (HC::Core::User::instance) HC::Core::User::instance->Win();
}
}  // namespace

void RagdollLow::Awake() {
    switch (ragdollType) {
        case RagdollType::FitnnessMan:
            for (engine::Rigidbody* body : rgs)
                if (body) body->SetIsKinematic(false);
            break;
        case RagdollType::Unit:
            // The runner's copy rides along as triggers, marking where its body is.
            for (engine::Rigidbody* body : rgs)
                if (body) body->SetIsKinematic(true);
            for (engine::Collider* collider : colliders)
                if (collider) collider->SetIsTrigger(true);
            break;
        case RagdollType::Bot:
            break;  // the figure makes its bodies kinematic itself
    }
}

void RagdollLow::EnableRagdoll() {
    if (ragdollType == RagdollType::Unit) {
        if (unit && unit->collider) unit->collider->SetEnabled(false);
        return;
    }
    if (ragdollType != RagdollType::FitnnessMan) return;
    for (engine::Rigidbody* b : rgs)
        if (b) b->SetIsKinematic(false);
    // The ragdoll's bone list must be in the depth-first order of the animated skeleton, as bones
    // are paired by index.
    Skeleton::CopyPoseByIndex(Skeleton::DepthFirst(originalHip), ragdollBody);
    if (skin)
        if (auto* renderer = skin->GetComponent<engine::SkinnedMeshRenderer>())
            renderer->SetBlendShapeWeight(0, 100.0f);
    if (animationBody) animationBody->SetActive(false);
    if (skinnedMeshAnimBody) skinnedMeshAnimBody->gameObject()->SetActive(false);
    if (body) {
        // The thrown body leaves its owner, which may still turn about to face
        // the runner; it goes when the owner goes.
        if (body->transform().parent() == transform()) {
            body->transform().SetParent(nullptr, true);
            detachedBody_ = body;
        }
        body->SetActive(true);
    }
    if (skin) skin->SetActive(true);
}

// The detached body is no longer a child, so it would outlive this component if it were not
// destroyed here.
void RagdollLow::OnDestroy() {
    if (engine::GameObject* thrown = detachedBody_.get()) engine::Destroy(thrown);
}

void RagdollLow::AddForceRagdoll(Vector3 direction, float force) {
    const Vector3 impulse = direction * force;
    if (rg) {
        // A kinematic body ignores forces, so this must come before the push.
        rg->SetIsKinematic(false);
        rg->AddForce(impulse, engine::ForceMode::Impulse);
    }
    for (engine::Rigidbody* b : rgs)
        if (b) b->AddForce(impulse, engine::ForceMode::Impulse);
}

void RagdollLow::StartTimer() {
    // The isGround flag latches, so the win is reported once. The call that brings the timer to
    // zero still returns; the next one wins.
    if (!isStartRagdoll || isGround) return;
    if (timer > 0.0f) {
        timer -= engine::Time::deltaTime();
        return;
    }
    isGround = true;
    Win();
}

bool RagdollLow::FloorBelow() {
    return engine::Physics::Raycast(transform()->position(), Vector3::down(), hit, 1.0f,
                                    engine::Layers::GetMask({"Floor"}));
}

void RagdollLow::WinLater(float seconds) {
    // The callback captures nothing, so it can still run after this component is gone, and it
    // looks up the user only when it fires.
    engine::Tweens::DelayedCall(seconds, [] { Win(); });
}
