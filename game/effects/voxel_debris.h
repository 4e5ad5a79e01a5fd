#pragma once
// What becomes of a voxel shot off a voxel character: it leaves the body,
// becomes a small physics body thrown from the hit point, and after a while
// shrinks away.

#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"
#include "game/effects/voxel_mesh_generator.h"

namespace VoxelDebris {

struct Push {
    float force = 10.0f;
    float radius = 5.0f;
    float upwards = 0.0f;
    engine::ForceMode mode = engine::ForceMode::Force;
    // Seconds until it shrinks and goes; 0 keeps it.
    float lifetime = 0.0f;
    // The layer it flies on; -1 keeps its own.
    int layer = -1;
};

// Detaches the voxel's object to the scene root, switches its box collider
// on, gives it a rigid body and pushes it away from the hit point.
void Launch(VoxelMeshGenerator::Voxel& voxel, engine::Vector3 hitPoint, const Push& push);

}  // namespace VoxelDebris
