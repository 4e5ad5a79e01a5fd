#pragma once
// What a mesh needs to be skinned and morphed: four bone influences per
// vertex, the bind pose of each bone, and blend shapes (named channels of
// vertex and normal offsets). Shared between renderers like the mesh itself.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct BoneWeight {
    // Indices into the renderer's bone list; unused slots have weight 0.
    std::array<int, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{0.0f, 0.0f, 0.0f, 0.0f};
};

struct BlendShape {
    std::string name;
    // Offsets at full weight (100), one per vertex; normals may be left empty.
    std::vector<Vector3> deltaVertices;
    std::vector<Vector3> deltaNormals;
};

struct SkinData {
    // One per vertex, or empty for a mesh that only morphs.
    std::vector<BoneWeight> boneWeights;
    // Per bone: from the mesh's space to the bone's space at bind time
    // (the bone's worldToLocal times the renderer's localToWorld).
    std::vector<Matrix4x4> bindposes;
    std::vector<BlendShape> blendShapes;

    int GetBlendShapeIndex(std::string_view name) const;
};

}  // namespace engine
