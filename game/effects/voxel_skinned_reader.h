#pragma once
// Keeps a voxel cloud on its animated skinned body: every refreshRate
// seconds of unscaled time it bakes the current pose, takes each voxel's
// vertex as the voxel's target, and glides every voxel from where it stands
// to that target along an easing curve. The voxels follow the animation a
// refresh behind, smoothed by the curve; a paused or slowed game does not
// slow the glide.

#include <vector>

#include "engine/anim/skin.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/curve.h"

namespace engine {
class SkinnedMeshRenderer;
}
class VoxelMeshGenerator;

class VoxelSkinnedReader : public engine::Component {
  public:
    float refreshRate = 0.15f;
    engine::AnimationCurve InterpolationEase = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    VoxelMeshGenerator* voxelMeshGenerator = nullptr;
    engine::SkinnedMeshRenderer* skin = nullptr;
    std::vector<engine::Matrix4x4> bindPoses;
    std::vector<engine::BoneWeight> bones;
    std::vector<engine::Transform*> bonesTransforms;
    std::vector<engine::Vector3> voxelsInterpolationPosition;
    std::vector<engine::Vector3> voxelsPreviousPosition;
    // Glide progress: -1 before the first bake, then 0 at each glide's start.
    float syncTime = -1.0f;

    void Start() override;
    void LateUpdate() override { Interpolation(); }

    void Interpolation();
    // Bakes again and starts a glide from where the voxels stand now (after
    // they moved to another body, say).
    void BeginGlide();

  private:
    engine::Routine Syncing();
    void GetVoxelsPositionFromBakedMesh();
};
