#pragma once
// The runner's model, made once and shared by every runner: the skeleton's
// rest placement, the head and body meshes with their skins and blend
// shapes, and the animator controller with its clips.

#include <array>
#include <memory>

#include "engine/anim/controller.h"
#include "engine/anim/skin.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace Content::RunnerModel {

enum Bone : int { Hips, Spine, Chest, Head, ArmL, ArmR, LegL, LegR, BoneCount };

struct BoneInfo {
    const char* name;
    // -1 for the skeleton's root, which hangs under the model root.
    int parent;
    // Rest position in the model's space (feet on y = 0, facing +Z).
    engine::Vector3 position;
};
const std::array<BoneInfo, BoneCount>& Bones();
// The path of a bone below the model root, as clips address it.
const char* BonePath(Bone bone);

// Blend-shape channels. The head's channel 1 and the body's channel 0 carry
// the fatness; the body's channel 1 is the fat-run jiggle.
inline constexpr int kHeadSmile = 0, kHeadCheeks = 1;
inline constexpr int kBodyFat = 0, kBodyJiggle = 1;

struct SkinnedPart {
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<const engine::SkinData> skin;
};
const SkinnedPart& HeadMesh();
const SkinnedPart& BodyMesh();

const std::shared_ptr<const engine::AnimatorController>& Controller();

}  // namespace Content::RunnerModel
