#pragma once
// The runner drawn as a cloud of voxels: the voxels glide on a hidden copy
// of its skinned body (fattening with it), and when it breaks a wall or
// dies the voxels around the blow fly off as small physics bodies. While the
// death ragdoll is down the voxels ride the ragdoll's body instead, and come
// back to the runner when it is revived.

#include "engine/core/object.h"
#include "game/effects/voxel_debris.h"

namespace engine {
class SkinnedMeshRenderer;
}
namespace HC::Core {
class Ragdoll;
}
class VoxelCharacter;
class VoxelSkinnedReader;

class VoxelSkin : public engine::Component {
  public:
    // The stored choice of the voxel skin (1 = on) until the shop sells it.
    static constexpr const char* kSelectedKey = "voxelSkin";
    static bool Selected();

    VoxelCharacter* character = nullptr;
    VoxelSkinnedReader* reader = nullptr;
    // The hidden copy the voxels stand on, and the ragdoll's body of the same mesh.
    engine::SkinnedMeshRenderer* body = nullptr;
    engine::SkinnedMeshRenderer* ragdollBody = nullptr;
    HC::Core::Ragdoll* ragdoll = nullptr;
    // The visible body's renderer whose blend shapes carry the fatness.
    engine::SkinnedMeshRenderer* shapeSource = nullptr;
    float hitRadius = 0.55f;
    VoxelDebris::Push debris;

    void Start() override;
    void LateUpdate() override;

    // Knocks off the voxels around a point.
    void HitAt(engine::Vector3 point);
    // A blow to the front of the chest: breaking a wall, a death.
    void HitFront();
    // The renderer the voxels stand on now.
    engine::SkinnedMeshRenderer* standingOn() const;

  private:
    void MoveVoxelsTo(engine::SkinnedMeshRenderer* target);
};
