#pragma once
// A figure drawn as a cloud of voxels: the voxels glide on a hidden copy
// of its skinned body (fattening with it), and when the runner breaks a wall
// or dies the voxels around the blow fly off as small physics bodies. While
// the death ragdoll is down the voxels ride the ragdoll's body instead, and
// come back to the runner when it is revived. The skin is worn like any
// other and can be taken off again, which shows the figure's own meshes.

#include <vector>

#include "engine/core/object.h"
#include "game/effects/voxel_debris.h"

namespace engine {
class Renderer;
class SkinnedMeshRenderer;
}  // namespace engine
namespace HC::Core {
class Ragdoll;
}
class VoxelCharacter;
class VoxelSkinnedReader;

class VoxelSkin : public engine::Component {
  public:
    // A stored switch (1 = on) that makes the runner of voxels whatever
    // outfit the shop has it wear, for trying the skin out.
    static constexpr const char* kSelectedKey = "voxelSkin";
    static bool Selected();
    // The skin a figure wears now: none, or one being taken off.
    static VoxelSkin* WornBy(const engine::GameObject& figure);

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
    // The figure's own renderers, hidden while it wears its voxels.
    std::vector<engine::Ref<engine::Renderer>> hiddenRenderers;
    // What the skin added to the figure besides the voxels: the hidden body,
    // its shadow...
    std::vector<engine::Ref<engine::GameObject>> parts;

    void Start() override;
    void LateUpdate() override;

    // Knocks off the voxels around a point.
    void HitAt(engine::Vector3 point);
    // A blow to the front of the chest: breaking a wall, a death.
    void HitFront();
    // The renderer the voxels stand on now.
    engine::SkinnedMeshRenderer* standingOn() const;
    // Shows the figure's own renderers again and removes the voxels (those
    // still on it) with everything that placed and moved them.
    void TakeOff();

  private:
    void MoveVoxelsTo(engine::SkinnedMeshRenderer* target);
};
