/*
 * Builds a voxel cloud in one of two ways. Vertex generation puts a cube on each distinct world
 * position of the mesh and records its vertex; grid generation fills the mesh's box with cubes and
 * collects the triangles, and relies on a later intersection pass to mark the voxels near a
 * triangle and destroy the rest. Both start by clearing the previous cloud. The helpers at the top
 * supply the position hash and the grid of triangle boxes that spare comparing every pair.
 */
#include "game/effects/voxel_mesh_generator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_set>

#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

using engine::Bounds;
using engine::Matrix4x4;
using engine::Vector3;

namespace {

// A position by the bits of its coordinates, for exact equality; -0 counts
// as 0, as it compares equal to it.
struct PositionKey {
    uint32_t bits[3];
    bool operator==(const PositionKey&) const = default;
};
// The final shift folds high bits onto low ones: multiplication carries only upwards, so otherwise
// the low bits would miss changes in the high bits of the coordinates.
struct PositionHash {
    size_t operator()(const PositionKey& k) const {
        uint64_t h = 1469598103934665603ull;
        for (uint32_t b : k.bits)
            h = (h ^ b) * 1099511628211ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// The assignment looks idle but gives -0 the bits of +0; otherwise vertices at x = -0 and x = 0
// would get two voxels.
uint32_t Bits(float v) {
    if (v == 0.0f) v = 0.0f;
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

bool HasNaN(Vector3 p) {
    return std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z);
}

struct Box {
    Vector3 lo, hi;
};

Box TriangleBox(const VoxelMeshGenerator::Triangle& t, const Matrix4x4& toWorld) {
    Vector3 a = toWorld.MultiplyPoint3x4(t.A), b = toWorld.MultiplyPoint3x4(t.B),
            c = toWorld.MultiplyPoint3x4(t.C);
    return {Vector3::Min(Vector3::Min(a, b), c), Vector3::Max(Vector3::Max(a, b), c)};
}

// Boxes that only touch overlap.
bool Overlaps(const Box& t, const Bounds& voxel) {
    // A gap on one axis is enough to separate the boxes. A triangle spanning x 0 to 1 reaches a
    // voxel starting at 1, but not one starting at 1.01.
    Vector3 lo = voxel.min(), hi = voxel.max();
    return t.lo.x <= hi.x && lo.x <= t.hi.x && t.lo.y <= hi.y && lo.y <= t.hi.y && t.lo.z <= hi.z &&
           lo.z <= t.hi.z;
}

// Triangle boxes sorted into a uniform grid of cells; a box is listed in
// every cell it reaches. Cell indices grow with the coordinate, so two boxes
// that overlap always share a cell.
class TriangleGrid {
  public:
    explicit TriangleGrid(const std::vector<Box>& boxes) : boxes_(boxes) {
        if (boxes.empty()) return;
        Vector3 lo = boxes[0].lo, hi = boxes[0].hi, mean;
        for (const Box& b : boxes) {
            lo = Vector3::Min(lo, b.lo);
            hi = Vector3::Max(hi, b.hi);
            mean += b.hi - b.lo;
        }
        mean = mean / static_cast<float>(boxes.size());
        origin_ = lo;
        // About one triangle wide a cell, with a bound on the cell count.
        long total = 1;
        for (int a = 0; a < 3; ++a) {
            float extent = hi[a] - lo[a];
            // The floor of extent / 64 and the clamp hold the grid to 64 cells an axis however
            // small the triangles are. An extent of 10 with a mean width of 1 gives 11 cells and
            // an inverse of 1.1. A flat axis gets one cell, and its inverse of 0 sends every
            // finite coordinate there.
            float cell = std::max(mean[a], extent / 64.0f);
            dims_[a] = cell > 0 ? std::clamp(static_cast<int>(extent / cell) + 1, 1, 64) : 1;
            inverse_[a] = extent > 0 ? dims_[a] / extent : 0.0f;
            total *= dims_[a];
        }
        // A counting sort into one flat array. Counts are stored one slot late so that the running
        // sum yields start offsets: counts of 2, 0 and 1 become 0, 2, 2, 3, and cell c owns
        // entries starts_[c] up to, not including, starts_[c + 1].
        starts_.assign(total + 1, 0);
        ForEachCell(boxes, [&](int cell, int) { ++starts_[cell + 1]; });
        for (size_t i = 1; i < starts_.size(); ++i)
            starts_[i] += starts_[i - 1];
        entries_.resize(starts_.back());
        std::vector<int> fill(starts_.begin(), starts_.end() - 1);
        ForEachCell(boxes, [&](int cell, int box) { entries_[fill[cell]++] = box; });
    }

    // The cells only narrow the candidates; Overlaps decides. A voxel beyond the grid is clamped
    // to the edge cells and turned down there. A triangle listed in several cells may be tested
    // twice, which cannot change the answer.
    bool AnyOverlap(const Bounds& voxel) const {
        if (boxes_.empty()) return false;
        int lo[3], hi[3];
        Range(voxel.min(), voxel.max(), lo, hi);
        for (int x = lo[0]; x <= hi[0]; ++x)
            for (int y = lo[1]; y <= hi[1]; ++y)
                for (int z = lo[2]; z <= hi[2]; ++z) {
                    int cell = (x * dims_[1] + y) * dims_[2] + z;
                    for (int i = starts_[cell]; i < starts_[cell + 1]; ++i)
                        if (Overlaps(boxes_[entries_[i]], voxel)) return true;
                }
        return false;
    }

  private:
    // With 11 cells over an extent of 10, an offset of 9.5 gives floor(10.45) = 10, and the far
    // edge gives 11, pulled back to 10. The cap at 1e6 comes before the cast because converting a
    // float too large for an int is undefined.
    int Index(float v, int axis) const {
        float f = std::floor((v - origin_[axis]) * inverse_[axis]);
        if (!(f >= 0)) return 0;  // also NaN
        return std::min(static_cast<int>(std::min(f, 1e6f)), dims_[axis] - 1);
    }
    void Range(Vector3 lo, Vector3 hi, int* from, int* to) const {
        for (int a = 0; a < 3; ++a) {
            from[a] = Index(lo[a], a);
            to[a] = Index(hi[a], a);
        }
    }
    template <typename F>
    void ForEachCell(const std::vector<Box>& boxes, F visit) const {
        for (int b = 0; b < static_cast<int>(boxes.size()); ++b) {
            int lo[3], hi[3];
            Range(boxes[b].lo, boxes[b].hi, lo, hi);
            for (int x = lo[0]; x <= hi[0]; ++x)
                for (int y = lo[1]; y <= hi[1]; ++y)
                    for (int z = lo[2]; z <= hi[2]; ++z)
                        visit((x * dims_[1] + y) * dims_[2] + z, b);
        }
    }

    const std::vector<Box>& boxes_;
    Vector3 origin_;
    float inverse_[3] = {0, 0, 0};
    int dims_[3] = {1, 1, 1};
    std::vector<int> starts_, entries_;
};

Vector3 NormalAt(const engine::Mesh& mesh, uint32_t i) {
    return i < mesh.normals.size() ? mesh.normals[i] : Vector3::zero();
}

}  // namespace

namespace VoxelPruning {

std::vector<bool> MarkByGrid(const std::vector<Bounds>& voxelBoxes,
                             const std::vector<VoxelMeshGenerator::Triangle>& triangles,
                             const Matrix4x4& toWorld) {
    // Each triangle is transformed once, not once per voxel. The grid keeps a reference to this
    // list, so the list must outlive it and stay unchanged.
    std::vector<Box> boxes;
    boxes.reserve(triangles.size());
    for (const auto& t : triangles)
        boxes.push_back(TriangleBox(t, toWorld));
    TriangleGrid grid(boxes);
    std::vector<bool> marked(voxelBoxes.size());
    for (size_t v = 0; v < voxelBoxes.size(); ++v)
        marked[v] = grid.AnyOverlap(voxelBoxes[v]);
    return marked;
}

std::vector<bool> MarkAllPairs(const std::vector<Bounds>& voxelBoxes,
                               const std::vector<VoxelMeshGenerator::Triangle>& triangles,
                               const Matrix4x4& toWorld) {
    std::vector<bool> marked(voxelBoxes.size());
    for (size_t v = 0; v < voxelBoxes.size(); ++v)
        for (const auto& t : triangles)
            if (Overlaps(TriangleBox(t, toWorld), voxelBoxes[v])) {
                marked[v] = true;
                break;
            }
    return marked;
}

}  // namespace VoxelPruning

engine::Transform* VoxelMeshGenerator::inputTransform() const {
    if (meshType == MeshType::Skinned)
        return inputSkinnedMesh ? inputSkinnedMesh->transform() : nullptr;
    return inputMesh ? inputMesh->transform() : nullptr;
}

// A skinned mesh is baked into the caller's scratch and the result points at it, so scratch must
// live as long as the result is used. A plain mesh is returned directly and leaves scratch
// untouched.
const engine::Mesh* VoxelMeshGenerator::ReadInputMesh(engine::Mesh& scratch) const {
    if (meshType == MeshType::Skinned) {
        if (!inputSkinnedMesh) return nullptr;
        inputSkinnedMesh->BakeMesh(scratch);
        return &scratch;
    }
    return inputMesh ? inputMesh->mesh.get() : nullptr;
}

void VoxelMeshGenerator::ClearVoxels() {
    if (voxels.empty()) return;
    for (Voxel& v : voxels)
        if (v.voxelObject) engine::DestroyImmediate(v.voxelObject);
    voxels.clear();
    triangles.clear();
    voxelsPositions.clear();
}

// The caller must have checked voxelTemplate. The bounds are read last, once position, size and
// parent are set, because pruning later relies on this stored box.
engine::GameObject* VoxelMeshGenerator::MakeVoxel(Vector3 position, engine::Transform& parent) {
    engine::GameObject* go = engine::Instantiate(*voxelTemplate);
    go->SetActive(true);
    go->transform().SetPositionAndRotation(position, engine::Quaternion::identity());
    go->transform().SetLocalScale(Vector3(voxelSize, voxelSize, voxelSize));
    go->transform().SetParent(&parent, true);
    Voxel voxel;
    voxel.voxelObject = go;
    if (auto* renderer = go->GetComponent<engine::Renderer>())
        voxel.voxelBounds = renderer->worldBounds();
    else
        voxel.voxelBounds = {go->transform().position(), {}};
    voxels.push_back(voxel);
    return go;
}

void VoxelMeshGenerator::GenerateVertexVoxels() {
    ClearVoxels();
    engine::Mesh scratch;
    const engine::Mesh* mesh = ReadInputMesh(scratch);
    engine::Transform* input = inputTransform();
    voxels.clear();
    voxelsPositions.clear();
    vertsIndex.clear();
    if (!mesh || !input || !voxelTemplate) return;
    const Matrix4x4 toWorld = input->localToWorldMatrix();
    std::unordered_set<PositionKey, PositionHash> seen;
    seen.reserve(mesh->vertices.size());
    for (int i = 0; i < mesh->vertexCount(); ++i) {
        Vector3 p = toWorld.MultiplyPoint3x4(mesh->vertices[i]);
        // A NaN equals nothing, not even itself: such a vertex always gets its own voxel.
        if (!HasNaN(p) && !seen.insert(PositionKey{{Bits(p.x), Bits(p.y), Bits(p.z)}}).second)
            continue;
        // The three lists grow together, so index i means the same voxel in each. If vertices 0
        // and 2 of four coincide, vertsIndex becomes 0, 1, 3.
        MakeVoxel(p, *input);
        vertsIndex.push_back(i);
        voxelsPositions.push_back(p);
    }
    engine::Log::Debug("voxels count: " + std::to_string(voxels.size()));
}

void VoxelMeshGenerator::GenerateVoxelsGrid() {
    ClearVoxels();
    engine::Mesh scratch;
    const engine::Mesh* mesh = ReadInputMesh(scratch);
    engine::Transform* input = inputTransform();
    voxels.clear();
    if (!mesh || !input || !voxelTemplate || mesh->vertices.empty()) return;
    Vector3 lo = mesh->vertices[0], hi = lo;
    for (const Vector3& v : mesh->vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    const Vector3 origin = input->TransformPoint(lo);
    const Vector3 s = input->localScale();
    // The densities count steps, not voxels: a width of 2 with densityX 10 gives steps of 0.2 and
    // 11 positions. The default densities make 11 * 11 * 11 = 1331 voxels before pruning.
    const Vector3 step((hi.x - lo.x) / densityX, (hi.y - lo.y) / densityY,
                       (hi.z - lo.z) / densityZ);
    for (int ix = 0; ix <= densityX; ++ix)
        for (int iy = 0; iy <= densityY; ++iy)
            for (int iz = 0; iz <= densityZ; ++iz)
                MakeVoxel(origin + Vector3(s.x * step.x * ix, s.y * step.y * iy, s.z * step.z * iz),
                          *input);
    // The corners stay in mesh space and are placed by the input's matrix when pruning runs, while
    // the voxel boxes are fixed in world space at creation. The input must therefore not move
    // between the two calls.
    triangles.clear();
    std::vector<uint32_t> indices = mesh->AllTriangles();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        Triangle t;
        t.A = mesh->vertices[a], t.B = mesh->vertices[b], t.C = mesh->vertices[c];
        t.Normal = (NormalAt(*mesh, a) + NormalAt(*mesh, b) + NormalAt(*mesh, c)) / 3.0f;
        triangles.push_back(t);
    }
    engine::Log::Debug("voxels count: " + std::to_string(voxels.size()));
}

bool VoxelMeshGenerator::IsTriangleIntersectingVoxel(const Voxel& box,
                                                     const Triangle& triangle) const {
    engine::Transform* input = inputTransform();
    Matrix4x4 toWorld = input ? input->localToWorldMatrix() : Matrix4x4();
    return Overlaps(TriangleBox(triangle, toWorld), box.voxelBounds);
}

// Marks are only added, so a voxel marked by an earlier pass survives this one. Without triangles
// nothing new is marked, and the unmarked voxels all go.
void VoxelMeshGenerator::CalculateVoxelsGridIntersections() {
    engine::Transform* input = inputTransform();
    std::vector<Bounds> boxes;
    boxes.reserve(voxels.size());
    for (const Voxel& v : voxels)
        boxes.push_back(v.voxelBounds);
    std::vector<bool> marked = VoxelPruning::MarkByGrid(
        boxes, triangles, input ? input->localToWorldMatrix() : Matrix4x4());
    for (size_t i = 0; i < voxels.size(); ++i)
        if (marked[i]) voxels[i].marked = true;
    RemoveUnmarked();
}

void VoxelMeshGenerator::CalculateVoxelsGridIntersectionsAllPairs() {
    for (Voxel& v : voxels)
        for (const Triangle& t : triangles)
            if (IsTriangleIntersectingVoxel(v, t)) {
                v.marked = true;
                break;
            }
    RemoveUnmarked();
}

// Voxels whose object was already gone are dropped too, even marked ones. The rest keep their
// order but move down, so ids taken earlier go stale: when voxel 1 of three is removed, voxel 2
// becomes voxel 1.
void VoxelMeshGenerator::RemoveUnmarked() {
    for (Voxel& v : voxels)
        if (!v.marked && v.voxelObject) {
            engine::DestroyImmediate(v.voxelObject);
            v.voxelObject = nullptr;
        }
    std::erase_if(voxels, [](const Voxel& v) { return v.voxelObject == nullptr; });
}
