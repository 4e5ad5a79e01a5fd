#pragma once
// The runner's model, made once and shared by every runner: the figure in
// the runner's own look (its skeleton's rest placement, the head and body
// meshes with their skins and blend shapes), the one-mesh copy its ragdoll
// draws, and the animator controller with its clips.

#include <array>
#include <memory>

#include "content/figures/figure_model.h"
#include "engine/anim/controller.h"

namespace Content::RunnerModel {

using Figure::ArmL;
using Figure::ArmR;
using Figure::Bone;
using Figure::BoneCount;
using Figure::BoneInfo;
using Figure::BonePath;
using Figure::Chest;
using Figure::Head;
using Figure::Hips;
using Figure::LegL;
using Figure::LegR;
using Figure::SkinnedPart;
using Figure::Spine;

const Figure::Look& Look();
const Figure::Model& Model();
const std::array<BoneInfo, BoneCount>& Bones();

// Blend-shape channels. The head's channel 1 and the body's channel 0 carry
// the fatness; the body's channel 1 is the fat-run jiggle.
inline constexpr int kHeadSmile = 0, kHeadCheeks = 1;
inline constexpr int kBodyFat = 0, kBodyJiggle = 1;

const SkinnedPart& HeadMesh();
const SkinnedPart& BodyMesh();
// Head and body in one mesh with the body's channels: "Fat" (the cheeks
// puff with it) and "Jiggle", so the ragdoll takes the body's weights as
// they are.
const SkinnedPart& RagdollMesh();

const std::shared_ptr<const engine::AnimatorController>& Controller();

}  // namespace Content::RunnerModel
