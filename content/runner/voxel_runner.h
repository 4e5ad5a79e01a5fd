#pragma once
// The runner's voxel skin: its body as a cloud of coloured cubes.

#include <vector>

namespace engine {
class GameObject;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine
class Unit;

namespace Content {

// Voxels on every distinct vertex of the runner's one-mesh body, coloured as
// the body is there, grouped into head, body, arms and legs, gliding on a
// hidden copy of the body that follows its fatness; the runner's own meshes
// are hidden. Call once the ragdoll is built.
void AddVoxelSkin(Unit& unit, engine::GameObject& model,
                  const std::vector<engine::Transform*>& bones);

}  // namespace Content
