#pragma once
// The runner's voxel skin: its body as a cloud of coloured cubes. It is an
// outfit of the shop, worn and taken off through the wardrobe like the
// others, so the runner, the shop's preview and its slot icon all show it.

#include <vector>

#include "content/figures/figure_model.h"

namespace engine {
class GameObject;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine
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
// reader), standing on a hidden copy of `oneMesh` (the figure's head and
// body as one mesh, whose colours the voxels take) added under `model`, the
// skeleton's parent.
VoxelCloud BuildVoxelCloud(engine::GameObject& root, engine::GameObject& model,
                           const std::vector<engine::Transform*>& bones,
                           const Figure::SkinnedPart& oneMesh);
// The round shadow a figure of voxels casts (its cubes cast none).
engine::GameObject* AddVoxelShadow(engine::GameObject& model, float radius);

// The runner is of voxels: the outfit chosen in the shop is one with the
// model "voxel", or the stored choice "voxelSkin" says so.
bool VoxelSkinChosen();

// Puts the voxel skin on a figure built from the runner's model, or takes it
// off. `model` is the figure's model root, holding the skeleton and the
// "Head" and "Body" renderers; its parent is the figure (the runner, the
// shop's figure), which carries the skin. Worn, the figure's own meshes (and
// its ragdoll's) are hidden and the voxels take the colours of `oneMesh`; a
// skin already worn only takes the new colours.
void WearVoxels(engine::GameObject& model, const Figure::SkinnedPart& oneMesh, bool on);

// The runner in voxels standing still in its rest pose, coloured as
// `oneMesh`, `height` units tall with its middle at the root's origin: the
// picture of the voxel skin.
void BuildVoxelStatue(engine::GameObject& root, const Figure::SkinnedPart& oneMesh, float height);

}  // namespace Content
