#pragma once
// A renderer that deforms a shared mesh on the CPU: blend shapes first (each
// channel weighted 0..100), then the bones (four weighted influences a
// vertex). The deformed mesh is in the renderer's local space, so the render
// module draws it with the renderer's own matrix. It is recomputed only when
// a bone moved relative to the renderer, a weight changed or the shared mesh
// was edited.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skin.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Cloneable<SkinnedMeshRenderer, Renderer> {
  public:
    // The mesh and its skin (bone weights, bind poses, blend shapes); resets
    // every blend-shape weight to 0.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<const SkinData> skin = nullptr);
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    const std::shared_ptr<const SkinData>& skin() const { return skin_; }

    // Bones in the order the bone weights and bind poses index them.
    void SetBones(std::vector<Transform*> bones);
    const std::vector<Transform*>& bones() const { return bones_; }
    Transform* rootBone() const { return rootBone_.get() ? &rootBone_->transform() : nullptr; }
    void SetRootBone(Transform* bone);
    // Bind poses that make the bones' current placement the rest pose.
    std::vector<Matrix4x4> CalculateBindPoses() const;

    int blendShapeCount() const { return static_cast<int>(weights_.size()); }
    // Clamped to 0..100; an index out of range is ignored.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    int GetBlendShapeIndex(std::string_view name) const;
    std::string GetBlendShapeName(int index) const;

    const Mesh* renderMesh() const override;
    // Writes the current pose with its blend shapes into `out` (vertices,
    // normals, uv, colours, sub-meshes), in the renderer's local space.
    void BakeMesh(Mesh& out) const;
    // The posed positions BakeMesh gives the chosen vertices, to the last bit,
    // without posing the rest of the mesh or any normal: out[i] is vertex
    // indices[i]. An entry whose index lies outside the mesh is left as it is.
    void BakeVertices(const std::vector<int32_t>& indices, std::vector<Vector3>& out) const;

    void RemapReferences(const CloneMap& map) override;

  private:
    bool Skinned() const;
    bool NeedsUpdate() const;
    void Rebuild() const;
    void Deform(std::vector<Vector3>& vertices, std::vector<Vector3>& normals) const;
    void ApplyBlendShapes(std::vector<Vector3>& vertices, std::vector<Vector3>& normals) const;
    void ApplyBones(std::vector<Vector3>& vertices, std::vector<Vector3>& normals) const;
    void ComputeBoneMatrices(std::vector<Matrix4x4>& out) const;
    // The weighted affine blend of a vertex's bones; false when no bone of
    // it counts.
    bool BlendBones(const BoneWeight& weight, const std::vector<Matrix4x4>& matrices,
                    float blended[16]) const;

    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<const SkinData> skin_;
    std::vector<Transform*> bones_;
    // Notices destroyed bones, whose transforms must not be read.
    std::vector<Ref<GameObject>> boneObjects_;
    Ref<GameObject> rootBone_;
    std::vector<float> weights_;
    uint64_t weightsVersion_ = 1;

    // The deformed mesh and what it was made from.
    mutable Mesh output_;
    mutable bool built_ = false;
    mutable const Mesh* builtFrom_ = nullptr;
    mutable uint64_t builtMeshVersion_ = 0;
    mutable uint64_t builtWeightsVersion_ = 0;
    mutable uint32_t builtSelfVersion_ = 0;
    mutable std::vector<uint32_t> builtBoneVersions_;
    mutable std::vector<Matrix4x4> boneMatrices_, scratchMatrices_;
    // BakeVertices' own, so the deformed mesh above stays what it was made from.
    mutable std::vector<Matrix4x4> bakeMatrices_;
};

}  // namespace engine
