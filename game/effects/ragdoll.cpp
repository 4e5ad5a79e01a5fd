/*
 * Swaps the animated character for its physics copy and back, and tints both. EpicRagdoll copies
 * the body shape, lets EnableRagdoll do the swap, and only then applies the forces. The
 * ragdollEnabled flag guards both directions, so a second death or a second reset does nothing.
 * The colour methods write to the copy as well as the original, so the tint is the same whichever
 * one is shown.
 */
#include "game/effects/ragdoll.h"

#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/physics/physics.h"
#include "game/camera/camera_manager.h"
#include "game/camera/follow_spline.h"
#include "game/effects/skeleton.h"
#include "game/gameplay/player.h"

namespace HC::Core {

using engine::Vector3;

namespace {
// A missing renderer, slot or material is skipped, so callers may name slots that a mesh does not
// have.
void SetColor(engine::Renderer* renderer, size_t slot, engine::Color color) {
    if (renderer && slot < renderer->materials.size() && renderer->materials[slot])
        renderer->materials[slot]->SetColor("_Color", color);
}

engine::SkinnedMeshRenderer* FirstRendererUnder(engine::Transform* root) {
    return root ? root->gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>(true)
                : nullptr;
}
}  // namespace

void Ragdoll::EpicRagdoll(Player* player, bool epic, std::optional<Vector3> additionalForce) {
    if (ragdollEnabled) return;
    if (originalMesh) {
        // The cloth's shape 0 follows the body's shape 1, while the ragdoll mesh takes each weight
        // under the same index.
        if (ragdollClothMesh)
            ragdollClothMesh->SetBlendShapeWeight(0, originalMesh->GetBlendShapeWeight(1));
        if (ragdollMesh)
            for (int i = 0; i < originalMesh->blendShapeCount(); ++i)
                ragdollMesh->SetBlendShapeWeight(i, originalMesh->GetBlendShapeWeight(i));
    }
    EnableRagdoll(player);
    if (epic && ragdollHip) {
        // From behind and below the hip: the body is thrown forward and up.
        engine::Transform* hip = ragdollHip->transform();
        // With the hip at (0, 1, 0) facing +z, the centre is (0, 0.5, -1), so the push points
        // forward and up.
        const Vector3 centre = hip->position() - hip->forward() - Vector3(0.0f, 0.5f, 0.0f);
        ragdollHip->AddExplosionForce(10.0f, centre, 10.0f, 1.0f,
                                      engine::ForceMode::VelocityChange);
    }
    // A velocity change ignores mass, so light hands and a heavy hip gain the same speed and the
    // figure is not torn at its joints.
    if (additionalForce && ragdoll)
        for (engine::Rigidbody* body :
             ragdoll->gameObject()->GetComponentsInChildren<engine::Rigidbody>())
            body->AddForce(*additionalForce, engine::ForceMode::VelocityChange);
}

void Ragdoll::EnableRagdoll(Player* player) {
    if (ragdollEnabled) return;
    ragdollEnabled = true;
    if (CameraManager::instance && CameraManager::instance->userCamera)
        CameraManager::instance->userCamera->SetEnabled(false);
    // The game always hands in the user's own character.
    if (Player::user && Player::user->rg) Player::user->rg->SetIsKinematic(true);
    // The ragdoll is the body now: the character stays where it fell, and its
    // collider neither shoves the ragdoll nor meets what lies ahead.
    if (player && player->followSpline) player->followSpline->SetSpeed(0.0f, 0.25f);
    if (player && player->collider) player->collider->SetEnabled(false);
    // Bones are paired by their place in the depth-first order, so both skeletons must have the
    // same hierarchy.
    if (ragdollHip)
        Skeleton::CopyPoseByIndex(Skeleton::DepthFirst(originalHip),
                                  Skeleton::DepthFirst(ragdollHip->transform()));
    if (!ragdoll) return;
    ragdoll->SetParent(nullptr, true);
    if (character) character->gameObject()->SetActive(false);
    ragdoll->gameObject()->SetActive(true);
}

void Ragdoll::DisableRagdoll(Player* player) {
    if (!ragdollEnabled) return;
    if (player && player->rg) {
        player->rg->SetIsKinematic(false);
        // The player moves to where the body came to rest while the ragdoll is still detached;
        // once parented below, it would be carried along by this move.
        if (ragdollHip) player->transform()->SetPosition(ragdollHip->transform()->position());
    }
    if (ragdoll) {
        ragdoll->gameObject()->SetActive(false);
        if (player && player->graphic) ragdoll->SetParent(player->graphic, true);
    }
    if (character) character->gameObject()->SetActive(true);
    if (player && player->collider) player->collider->SetEnabled(true);
    ragdollEnabled = false;
}

void Ragdoll::ColorMesh(engine::Color color) {
    engine::SkinnedMeshRenderer* copy = FirstRendererUnder(ragdoll);
    for (size_t slot : {size_t{0}, size_t{2}}) {
        SetColor(graphicRender, slot, color);
        SetColor(copy, slot, color);
    }
}

void Ragdoll::ColorPlayer(engine::Color color) {
    SetColor(graphicRender, 0, color);
    SetColor(FirstRendererUnder(ragdoll), 0, color);
}

}  // namespace HC::Core
