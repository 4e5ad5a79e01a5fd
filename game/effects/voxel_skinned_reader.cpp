/*
 * Moves the voxels after their skinned body in repeated glides. A routine started in Start
 * advances syncTime and, each time it reaches 1, BeginGlide bakes new targets and records where
 * the voxels stand; Interpolation, run from LateUpdate, blends between the two lists by the eased
 * syncTime. Both lists share the indices of the generator's voxels and hold local positions, so
 * the voxels must be children of the baked body.
 */
#include "game/effects/voxel_skinned_reader.h"

#include <algorithm>

#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/time.h"
#include "game/effects/voxel_mesh_generator.h"

void VoxelSkinnedReader::Start() {
    if (!voxelMeshGenerator) voxelMeshGenerator = GetComponent<VoxelMeshGenerator>();
    if (!skin && voxelMeshGenerator) skin = voxelMeshGenerator->inputSkinnedMesh;
    if (skin && skin->skin()) {
        bindPoses = skin->skin()->bindposes;
        bones = skin->skin()->boneWeights;
    }
    if (skin) bonesTransforms = skin->bones();
    StartRoutine(Syncing());
}

engine::Routine VoxelSkinnedReader::Syncing() {
    syncTime = -1.0f;
    size_t count = voxelMeshGenerator ? voxelMeshGenerator->voxels.size() : 0;
    voxelsPreviousPosition.assign(count, engine::Vector3());
    BeginGlide();
    for (;;) {
        // With the default refreshRate of 0.15, a frame of 0.03 s adds 0.2, so a glide lasts about
        // five frames. The wait comes before the test, so Interpolation can see the finished glide
        // before the next one resets syncTime.
        syncTime += engine::Time::unscaledDeltaTime() / refreshRate;
        co_await engine::NextFrame{};
        if (syncTime >= 1.0f) {
            syncTime = 1.0f;
            BeginGlide();
        }
    }
}

void VoxelSkinnedReader::BeginGlide() {
    GetVoxelsPositionFromBakedMesh();
    syncTime = 0.0f;
    if (!voxelMeshGenerator) return;
    auto& voxels = voxelMeshGenerator->voxels;
    voxelsPreviousPosition.resize(voxels.size());
    // A shot-off voxel keeps its old entry.
    for (size_t i = 0; i < voxels.size(); ++i)
        if (voxels[i].voxelObject)
            voxelsPreviousPosition[i] = voxels[i].voxelObject->transform().localPosition();
}

void VoxelSkinnedReader::GetVoxelsPositionFromBakedMesh() {
    if (!skin || !voxelMeshGenerator) return;
    // Only the voxels' own vertices are posed: a bake of the whole body with
    // its normals would cost many times more for the same positions.
    skin->BakeVertices(voxelMeshGenerator->vertsIndex, voxelsInterpolationPosition);
}

void VoxelSkinnedReader::Interpolation() {
    if (syncTime < 0.0f || !voxelMeshGenerator) return;
    float a = engine::Mathf::Clamp01(InterpolationEase.Evaluate(syncTime));
    auto& voxels = voxelMeshGenerator->voxels;
    // The lists can differ in length, for instance before the first bake, so only the indices
    // present in all three are moved.
    size_t n = std::min(
        {voxels.size(), voxelsPreviousPosition.size(), voxelsInterpolationPosition.size()});
    for (size_t i = 0; i < n; ++i)
        if (engine::GameObject* go = voxels[i].voxelObject)
            go->transform().SetLocalPosition(engine::Vector3::Lerp(
                voxelsPreviousPosition[i], voxelsInterpolationPosition[i], a));
}
