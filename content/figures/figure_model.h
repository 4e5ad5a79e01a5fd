#pragma once
// The game's people: one rounded low-poly figure with a skeleton, made in
// several looks. A look sets the colours, the proportions and a few extras
// (a headband, wristbands, boxing gloves); the meshes are faceted primitives
// skinned to the skeleton, with blend shapes for the fatness, the fat-run
// jiggle and a face. The runner, the trainer and the finish figures are all
// made from it.

#include <array>
#include <memory>
#include <vector>

#include "engine/anim/skin.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace Content::Figure {

enum Bone : int { Hips, Spine, Chest, Head, ArmL, ArmR, LegL, LegR, BoneCount };

struct BoneInfo {
    const char* name;
    // -1 for the skeleton's root, which hangs under the model root.
    int parent;
    // Rest position in the model's space (feet on y = 0, facing +Z).
    engine::Vector3 position;
};

// The path of a bone below the model root, as clips address it.
const char* BonePath(Bone bone);

// What the face's blend shape (the head's channel 0) does.
enum class Face { Smile, Ouch };

struct Look {
    engine::Color skin{1.0f, 0.8f, 0.66f, 1.0f};
    engine::Color shirt{0.36f, 0.8f, 0.86f, 1.0f};
    engine::Color shorts{0.38f, 0.42f, 0.85f, 1.0f};
    engine::Color shoes{0.98f, 0.38f, 0.45f, 1.0f};
    engine::Color hair{0.42f, 0.26f, 0.16f, 1.0f};
    engine::Color eyes{0.12f, 0.12f, 0.18f, 1.0f};
    // Stretches the whole figure: x across, y up, z front to back.
    engine::Vector3 size{1.0f, 1.0f, 1.0f};
    // Width of the chest and shoulders against the runner's round body.
    float shoulders = 1.0f;
    // Thickness of the arms and legs, and size of the head.
    float limbs = 1.0f;
    float head = 1.0f;
    // How far the fatness shape swells the body, and puffs the cheeks: 1 is
    // the figure's own; more makes a fat one rounder against a thin one.
    float fat = 1.0f;
    float cheeks = 1.0f;
    Face face = Face::Smile;
    bool headband = false;
    bool wristbands = false;
    engine::Color band{1.0f, 1.0f, 1.0f, 1.0f};
    bool gloves = false;
    engine::Color glove{0.85f, 0.15f, 0.17f, 1.0f};
};

struct SkinnedPart {
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<const engine::SkinData> skin;
};

// A blend shape of a merged mesh: the body's shape and the head's shape
// that make it (-1: that part does not move).
struct MergedShape {
    const char* name;
    int bodyShape;
    int headShape;
};

// One look's skeleton and meshes. The head carries "Smile" or "Ouch" (0) and
// "Cheeks" (1); the body "Fat" (0) and "Jiggle" (1).
class Model {
  public:
    explicit Model(const Look& look);

    const std::array<BoneInfo, BoneCount>& bones() const { return bones_; }
    const SkinnedPart& head() const { return head_; }
    const SkinnedPart& body() const { return body_; }
    // Head and body as one mesh (one renderer to draw and skin), with the
    // blend shapes listed.
    SkinnedPart Merged(const std::vector<MergedShape>& shapes) const;

  private:
    std::array<BoneInfo, BoneCount> bones_;
    SkinnedPart head_;
    SkinnedPart body_;
};

}  // namespace Content::Figure
