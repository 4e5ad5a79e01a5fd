/*
 * Deforms a shared mesh on the CPU and keeps the result until something it depends on changes. The
 * setters mark the result stale by clearing built_ or raising the weights version, and renderMesh
 * compares the recorded versions and rebuilds on demand. A rebuild copies the shared mesh, adds
 * the blend shapes and then moves the vertices by their blended bone matrices. BakeMesh copies
 * that result, while BakeVertices repeats the same steps for chosen vertices without touching it.
 * The bone pointers are read only where the parallel list of object references still holds an
 * object.
 */
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// Nothing of these runs in the fixed step, update or late update.
[[maybe_unused]] const bool kQuietSkinnedMeshRenderer =
    Runtime::DeclareQuiet(typeid(SkinnedMeshRenderer));

namespace {

// The affine part of a column-major matrix applied to a point and a direction.
Vector3 Point(const float* m, Vector3 p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation in m[12] to m[14], which must not affect a direction. The length may
// change, so ApplyBones normalises the result.
Vector3 Direction(const float* m, Vector3 d) {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

// Exact comparison: the smallest difference counts as movement, and so does a different number of
// bones.
bool SameMatrices(const std::vector<Matrix4x4>& a, const std::vector<Matrix4x4>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!std::equal(std::begin(a[i].m), std::end(a[i].m), std::begin(b[i].m))) return false;
    return true;
}

// Bit for bit, so a blend made for one is the blend of the other.
bool SameWeights(const BoneWeight& a, const BoneWeight& b) {
    return a.boneIndex == b.boneIndex &&
           std::memcmp(a.weight.data(), b.weight.data(), sizeof(float) * 4) == 0;
}

}  // namespace

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh,
                                        std::shared_ptr<const SkinData> skin) {
    mesh_ = std::move(mesh);
    skin_ = std::move(skin);
    // One weight per blend shape of the new skin; without a skin there are none, and
    // blendShapeCount is 0.
    weights_.assign(skin_ ? skin_->blendShapes.size() : 0, 0.0f);
    ++weightsVersion_;
    // Comparing mesh addresses is not enough, since a new mesh may be allocated where a released
    // one was.
    built_ = false;
}

// boneObjects_ must stay parallel to bones_, with a null entry for a null bone, because the other
// methods test one list before reading the other at the same index.
void SkinnedMeshRenderer::SetBones(std::vector<Transform*> bones) {
    bones_ = std::move(bones);
    boneObjects_.clear();
    for (Transform* b : bones_)
        boneObjects_.emplace_back(b ? b->gameObject() : nullptr);
    // Also protects NeedsUpdate, which would otherwise index builtBoneVersions_ while it still has
    // the length of the old bone list.
    built_ = false;
}

// The deformation does not read the root bone, so nothing has to be rebuilt.
void SkinnedMeshRenderer::SetRootBone(Transform* bone) {
    rootBone_ = bone ? bone->gameObject() : nullptr;
}

std::vector<Matrix4x4> SkinnedMeshRenderer::CalculateBindPoses() const {
    std::vector<Matrix4x4> poses;
    Matrix4x4 self = transform()->localToWorldMatrix();
    // In ComputeBoneMatrices these poses cancel against the bones' current placement and give the
    // identity up to rounding, so the mesh keeps its shape. A missing bone gets a placeholder to
    // keep the later indices in step.
    for (size_t i = 0; i < bones_.size(); ++i)
        poses.push_back(boneObjects_[i] ? bones_[i]->worldToLocalMatrix() * self
                                        : Matrix4x4::identity());
    return poses;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount()) return;
    // Clamped before the comparison, so setting 150 on a shape already at 100 changes nothing and
    // causes no rebuild.
    weight = std::clamp(weight, 0.0f, 100.0f);
    if (weights_[index] == weight) return;
    weights_[index] = weight;
    ++weightsVersion_;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && index < blendShapeCount() ? weights_[index] : 0.0f;
}

int SkinnedMeshRenderer::GetBlendShapeIndex(std::string_view name) const {
    return skin_ ? skin_->GetBlendShapeIndex(name) : -1;
}

std::string SkinnedMeshRenderer::GetBlendShapeName(int index) const {
    if (!skin_ || index < 0 || index >= static_cast<int>(skin_->blendShapes.size())) return {};
    return skin_->blendShapes[index].name;
}

// The returned pointer refers to the renderer's own output, which a later rebuild overwrites;
// BakeMesh gives a copy that stays. Without a shared mesh the result is null.
const Mesh* SkinnedMeshRenderer::renderMesh() const {
    if (!mesh_) return nullptr;
    if (NeedsUpdate()) Rebuild();
    return &output_;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    const Mesh* posed = renderMesh();
    // Cleared even when there is no mesh to copy, so the caller then gets an empty mesh and not
    // its old content.
    out.Clear();
    if (posed) {
        out.name = posed->name;
        out.vertices = posed->vertices;
        out.normals = posed->normals;
        out.uv = posed->uv;
        out.colors = posed->colors;
        out.submeshes = posed->submeshes;
    }
    out.RecalculateBounds();
    out.MarkChanged();
}

void SkinnedMeshRenderer::RemapReferences(const CloneMap& map) {
    std::vector<Transform*> bones = bones_;
    for (Transform*& b : bones)
        b = map.Remap(b);
    // Going through SetBones renews the object references along with the pointers and forces a
    // rebuild.
    SetBones(std::move(bones));
    if (GameObject* root = rootBone_.get()) rootBone_ = map.Remap(root);
}

// When this is false the mesh only morphs. The bone code relies on it before dereferencing skin_.
bool SkinnedMeshRenderer::Skinned() const {
    return skin_ && !skin_->boneWeights.empty() && !bones_.empty();
}

// Needs a shared mesh, which renderMesh checks first. The cheap version tests come before the walk
// over the bones.
bool SkinnedMeshRenderer::NeedsUpdate() const {
    if (!built_ || builtFrom_ != mesh_.get() || builtMeshVersion_ != mesh_->version() ||
        builtWeightsVersion_ != weightsVersion_)
        return true;
    // The output is in local space, so without bones no transform can change it.
    if (!Skinned()) return false;
    if (builtSelfVersion_ != transform()->worldVersion()) return true;
    for (size_t i = 0; i < bones_.size(); ++i) {
        // A missing bone counts as version 0, the same value Rebuild records for it, so it does
        // not ask for a rebuild every time.
        uint32_t v = boneObjects_[i] ? bones_[i]->worldVersion() : 0;
        if (v != builtBoneVersions_[i]) return true;
    }
    return false;
}

void SkinnedMeshRenderer::ComputeBoneMatrices(std::vector<Matrix4x4>& out) const {
    out.resize(bones_.size());
    Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    for (size_t i = 0; i < bones_.size(); ++i) {
        bool usable = boneObjects_[i] && i < skin_->bindposes.size();
        // Read from right to left: mesh space to the bone's space at bind time, from there to the
        // world by the bone's present placement, then into the renderer's space. With the renderer
        // still, a bone raised by 2 since binding raises its vertices by 2.
        out[i] = usable ? toLocal * bones_[i]->localToWorldMatrix() * skin_->bindposes[i]
                        : Matrix4x4::identity();
    }
}

void SkinnedMeshRenderer::Rebuild() const {
    bool meshChanged =
        !built_ || builtFrom_ != mesh_.get() || builtMeshVersion_ != mesh_->version();
    bool weightsChanged = builtWeightsVersion_ != weightsVersion_;
    // Stays true for a mesh without bones, which gets here only because the mesh or a weight
    // changed.
    bool posed = true;
    if (Skinned()) {
        ComputeBoneMatrices(scratchMatrices_);
        // The whole character moving keeps bones still relative to the renderer.
        posed = !SameMatrices(scratchMatrices_, boneMatrices_);
        // The new matrices become the ones to compare with next time, and the old buffer is reused
        // as scratch.
        boneMatrices_.swap(scratchMatrices_);
        // The versions are recorded even if the matrices turn out equal; otherwise NeedsUpdate
        // would keep reporting the same movement.
        builtSelfVersion_ = transform()->worldVersion();
        builtBoneVersions_.resize(bones_.size());
        for (size_t i = 0; i < bones_.size(); ++i)
            builtBoneVersions_[i] = boneObjects_[i] ? bones_[i]->worldVersion() : 0;
    }
    // Deforming does not alter these, so they are copied only when the shared mesh itself changed.
    if (meshChanged) {
        output_.name = mesh_->name;
        output_.uv = mesh_->uv;
        output_.colors = mesh_->colors;
        output_.submeshes = mesh_->submeshes;
    }
    if (meshChanged || weightsChanged || posed) {
        Deform(output_.vertices, output_.normals);
        output_.RecalculateBounds();
        output_.MarkChanged();
    }
    built_ = true;
    builtFrom_ = mesh_.get();
    builtMeshVersion_ = mesh_->version();
    builtWeightsVersion_ = weightsVersion_;
}

void SkinnedMeshRenderer::Deform(std::vector<Vector3>& vertices,
                                 std::vector<Vector3>& normals) const {
    // Starts from the undeformed mesh each time, so offsets do not pile up over rebuilds. The
    // shapes come before the bones because their offsets belong to the mesh's own space.
    vertices = mesh_->vertices;
    normals = mesh_->normals;
    if (skin_) ApplyBlendShapes(vertices, normals);
    if (Skinned()) ApplyBones(vertices, normals);
}

void SkinnedMeshRenderer::ApplyBlendShapes(std::vector<Vector3>& vertices,
                                           std::vector<Vector3>& normals) const {
    for (size_t s = 0; s < skin_->blendShapes.size() && s < weights_.size(); ++s) {
        // Weights run to 100: at 25, an offset of (0, 2, 0) moves its vertex by 0.5.
        float w = weights_[s] / 100.0f;
        if (w == 0.0f) continue;
        const BlendShape& shape = skin_->blendShapes[s];
        size_t nv = std::min(vertices.size(), shape.deltaVertices.size());
        for (size_t i = 0; i < nv; ++i)
            vertices[i] += shape.deltaVertices[i] * w;
        size_t nn = std::min(normals.size(), shape.deltaNormals.size());
        for (size_t i = 0; i < nn; ++i)
            normals[i] += shape.deltaNormals[i] * w;
    }
    if (normals.empty()) return;
    // One shape with normal offsets is enough to normalise all the normals, once, after every
    // shape has been added.
    for (const BlendShape& shape : skin_->blendShapes)
        if (!shape.deltaNormals.empty()) {
            for (Vector3& n : normals)
                n.Normalize();
            return;
        }
}

bool SkinnedMeshRenderer::BlendBones(const BoneWeight& bw, const std::vector<Matrix4x4>& matrices,
                                     float blended[16]) const {
    // The fourth row stays zero and is not read by Point or Direction.
    std::fill(blended, blended + 16, 0.0f);
    const int boneCount = static_cast<int>(matrices.size());
    float total = 0.0f;
    for (int k = 0; k < 4; ++k) {
        int b = bw.boneIndex[k];
        float w = bw.weight[k];
        // An influence without weight, with an index out of range or on a destroyed bone is left
        // out. The matrices must match the bone list in length, as ComputeBoneMatrices makes them,
        // for the last test to stay in range.
        if (w <= 0.0f || b < 0 || b >= boneCount || !boneObjects_[b]) continue;
        // Only the affine 3x4 part matters for points and directions.
        const float* m = matrices[b].m;
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 3; ++row)
                blended[col * 4 + row] += m[col * 4 + row] * w;
        total += w;
    }
    // Prevents a division by almost zero; the callers then leave the vertex where the blend shapes
    // put it.
    if (total <= 1e-6f) return false;
    // Makes up for influences left out: weights 0.5 and 0.25 that remain beside a destroyed bone's
    // 0.25 total 0.75 and count as 2/3 and 1/3. Without this the vertex would be pulled towards
    // the origin.
    float inv = 1.0f / total;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 3; ++row)
            blended[col * 4 + row] *= inv;
    return true;
}

void SkinnedMeshRenderer::ApplyBones(std::vector<Vector3>& vertices,
                                     std::vector<Vector3>& normals) const {
    const auto& weights = skin_->boneWeights;
    size_t count = std::min(vertices.size(), weights.size());
    // Normals are turned only if there is one for each skinned vertex, which keeps normals[v] in
    // range.
    bool withNormals = normals.size() >= count;
    float blended[16];
    for (size_t v = 0; v < count; ++v) {
        if (!BlendBones(weights[v], boneMatrices_, blended)) continue;
        vertices[v] = Point(blended, vertices[v]);
        if (withNormals) normals[v] = Direction(blended, normals[v]).normalized();
    }
}

void SkinnedMeshRenderer::BakeVertices(const std::vector<int32_t>& indices,
                                       std::vector<Vector3>& out) const {
    out.resize(indices.size());
    // Without a mesh the output has been resized but no position is written.
    if (!mesh_) return;
    const std::vector<Vector3>& rest = mesh_->vertices;
    const bool skinned = Skinned();
    if (skinned) ComputeBoneMatrices(bakeMatrices_);
    float blended[16];
    // Neighbouring vertices mostly hang on the same bones with the same
    // weights: their blend is worked out once.
    const BoneWeight* blendedFor = nullptr;
    // Kept with the blended matrix, so a run of equal weights with no usable bone is not tried
    // again either.
    bool blendCounts = false;
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= rest.size()) continue;
        const size_t v = static_cast<size_t>(indices[i]);
        // Starts from the shared mesh and not from the deformed output, which may be out of date.
        Vector3 p = rest[v];
        // The blend shapes in their order, as ApplyBlendShapes adds them.
        if (skin_)
            for (size_t s = 0; s < skin_->blendShapes.size() && s < weights_.size(); ++s) {
                float w = weights_[s] / 100.0f;
                if (w == 0.0f) continue;
                const std::vector<Vector3>& delta = skin_->blendShapes[s].deltaVertices;
                if (v < delta.size()) p += delta[v] * w;
            }
        // Vertices beyond the end of the weight list keep their morphed position, as in
        // ApplyBones.
        if (skinned && v < skin_->boneWeights.size()) {
            const BoneWeight& weight = skin_->boneWeights[v];
            if (!blendedFor || !SameWeights(*blendedFor, weight)) {
                blendCounts = BlendBones(weight, bakeMatrices_, blended);
                // The pointer leads into the skin's own weight list, which this loop does not
                // change.
                blendedFor = &weight;
            }
            if (blendCounts) p = Point(blended, p);
        }
        out[i] = p;
    }
}

}  // namespace engine
