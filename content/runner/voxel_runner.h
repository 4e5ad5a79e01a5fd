#pragma once
// The runner's voxel skin: its body as a cloud of coloured cubes.

#include <vector>

namespace engine {
class GameObject;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine
class Unit;
class VoxelCharacter;
class VoxelMeshGenerator;
class VoxelSkinnedReader;

namespace Content {

struct VoxelCloud {
    engine::SkinnedMeshRenderer* body = nullptr;
    VoxelMeshGenerator* generator = nullptr;
    VoxelCharacter* character = nullptr;
    VoxelSkinnedReader* reader = nullptr;
};

// The runner figure's voxel cloud on `root` (generator, character and
// reader), standing on a hidden one-mesh body added under `model`, the
// skeleton's parent.
VoxelCloud BuildVoxelCloud(engine::GameObject& root, engine::GameObject& model,
                           const std::vector<engine::Transform*>& bones);

// The runner is of voxels: the outfit chosen in the shop is one with the
// model "voxel", or the stored choice "voxelSkin" says so.
bool VoxelSkinChosen();

// Voxels on every distinct vertex of the runner's one-mesh body, coloured as
// the body is there, grouped into head, body, arms and legs, gliding on a
// hidden copy of the body that follows its fatness; the runner's own meshes
// are hidden. Call once the ragdoll is built.
void AddVoxelSkin(Unit& unit, engine::GameObject& model,
                  const std::vector<engine::Transform*>& bones);

}  // namespace Content
