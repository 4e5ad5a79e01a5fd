/*
 * Launch turns a hit voxel's object into a free physics body and, if given a lifetime, shrinks and
 * destroys it later.
 */
#include "game/effects/voxel_debris.h"

#include "engine/core/routine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"

namespace VoxelDebris {

void Launch(VoxelMeshGenerator::Voxel& voxel, engine::Vector3 hitPoint, const Push& push) {
    engine::GameObject* go = voxel.voxelObject;
    if (!go) return;
    // The world pose is kept, so the cube starts its flight where it sat on the figure.
    go->transform().SetParent(nullptr, true);
    if (push.layer >= 0) go->SetLayer(push.layer);
    if (auto* box = go->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
    auto* body = go->GetComponent<engine::Rigidbody>();
    if (!body) body = go->AddComponent<engine::Rigidbody>();
    body->AddExplosionForce(push.force, hitPoint, push.radius, push.upwards, push.mode);
    if (push.lifetime <= 0.0f) return;
    // The object may be destroyed by others during the delay or the shrinking, so both callbacks
    // look it up again through the reference and stop when it is gone.
    engine::Ref<engine::GameObject> ref(go);
    engine::DelayedCalls::Add(push.lifetime, [ref] {
        engine::GameObject* g = ref.get();
        if (!g) return;
        engine::Tweens::Scale(&g->transform(), 0.0f, 0.3f).OnComplete([ref] {
            if (engine::GameObject* done = ref.get()) engine::Destroy(done);
        });
    });
}

}  // namespace VoxelDebris
