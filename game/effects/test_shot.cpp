/*
 * Turns a pointer press into a ray from the camera, finds the voxel character whose collider the
 * ray meets and has it remove the voxels near the hit. Start subscribes to the characters it finds
 * in the scene at that moment; those listeners log destroyed parts and launch removed voxels as
 * debris.
 */
#include "game/effects/test_shot.h"

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/effects/voxel_character.h"
#include "game/effects/voxel_debris.h"

void TestShot::Start() {
    layerMask = engine::Layers::GetMask({"Player"});
    if (!camera) camera = engine::Camera::main();
    if (engine::Scene* scene = gameObject()->scene())
        for (VoxelCharacter* character : scene->FindObjectsOfType<VoxelCharacter>())
            Listen(*character);
}

void TestShot::Listen(VoxelCharacter& character) {
    character.onVoxelBodyPartDestroyed += [](VoxelCharacter::VoxelBodyType type) {
        engine::Log::Info(VoxelCharacter::BodyTypeName(type));
    };
    // Copied into the listener, which so needs no pointer back to this component; a later change
    // of debrisLifetime does not reach it.
    float lifetime = debrisLifetime;
    character.onVoxelDestroyed +=
        [lifetime](VoxelMeshGenerator::Voxel& voxel, engine::Vector3 hitPoint) {
            VoxelDebris::Push push;
            push.lifetime = lifetime;
            VoxelDebris::Launch(voxel, hitPoint, push);
        };
}

void TestShot::Update() {
    if (engine::Input::GetPointerDown()) ShootAt(engine::Input::pointerPosition());
}

bool TestShot::ShootAt(engine::Vector2 screenPoint) {
    if (!camera) return false;
    engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(screenPoint.x, screenPoint.y, 0));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, INFINITY, layerMask)) return false;
    if (!hit.collider) return false;
    // The collider may sit on a child of the figure, so the search climbs through the parents.
    auto* character = hit.collider->GetComponentInParent<VoxelCharacter>();
    if (!character) return false;
    character->HitVoxels(hit.point, kHitRadius);
    return true;
}
