#pragma once
// Turns a mesh into a cloud of small cube objects, the voxels, so that a
// character can be drawn, animated and shot apart voxel by voxel. Vertex
// generation puts one voxel on every distinct vertex (skinned characters, as
// the voxel character needs each voxel's vertex); grid generation lays a
// regular grid over the mesh's box and a pruning pass keeps the voxels whose
// box touches the box of a triangle.
//
// The game builds its voxel clouds when it builds its content, so both
// generations are fast: distinct vertices are found through a hash of
// positions and the pruning asks a grid of triangle boxes, with the same
// voxels in the same order as comparing every pair would give.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class MeshFilter;
class Mesh;
class SkinnedMeshRenderer;
}  // namespace engine

class VoxelMeshGenerator : public engine::Component {
  public:
    enum class MeshType : int32_t { meshRenderer = 0, Skinned = 1 };
    enum class VoxelGenerationType : int32_t { GridGeneration = 0, VertexGeneration = 1 };

    struct Voxel {
        // Cleared when the voxel is shot off.
        engine::GameObject* voxelObject = nullptr;
        // The voxel's renderer box at creation, in world space.
        engine::Bounds voxelBounds;
        bool marked = false;
        bool disabled = false;
    };

    struct Triangle {
        // Mean of the corners' normals; the corners are in the mesh's space.
        engine::Vector3 Normal, A, B, C;
        std::vector<engine::Vector3> Vertices() const { return {A, B, C}; }
    };

    // Copied for every voxel; needs a renderer. Usually kept inactive.
    engine::GameObject* voxelTemplate = nullptr;
    float voxelSize = 0.1f;
    MeshType meshType = MeshType::Skinned;
    engine::SkinnedMeshRenderer* inputSkinnedMesh = nullptr;
    engine::MeshFilter* inputMesh = nullptr;
    // In creation order; a voxel's index is its id.
    std::vector<Voxel> voxels;
    // After vertex generation: each voxel's mesh vertex.
    std::vector<int32_t> vertsIndex;
    std::vector<Triangle> triangles;
    // After vertex generation: each voxel's world position at creation.
    std::vector<engine::Vector3> voxelsPositions;
    VoxelGenerationType generationType = VoxelGenerationType::VertexGeneration;
    int densityX = 10, densityY = 10, densityZ = 10;

    void GenerateVertexVoxels();
    void GenerateVoxelsGrid();
    void CalculateVoxelsGridIntersections();
    // The same pruning by comparing every voxel with every triangle in
    // order; kept as the yardstick of the fast one.
    void CalculateVoxelsGridIntersectionsAllPairs();
    void ClearVoxels();

    // The input's transform and the mesh it shows now (a skinned input is
    // baked into `scratch`); null without an input.
    engine::Transform* inputTransform() const;
    const engine::Mesh* ReadInputMesh(engine::Mesh& scratch) const;

  private:
    engine::GameObject* MakeVoxel(engine::Vector3 position, engine::Transform& parent);
    bool IsTriangleIntersectingVoxel(const Voxel& box, const Triangle& triangle) const;
    void RemoveUnmarked();
};

// The pruning on plain data: for each voxel box, whether some triangle's
// box (corners placed by `toWorld`) overlaps it, touching counting.
namespace VoxelPruning {
std::vector<bool> MarkByGrid(const std::vector<engine::Bounds>& voxelBoxes,
                             const std::vector<VoxelMeshGenerator::Triangle>& triangles,
                             const engine::Matrix4x4& toWorld);
std::vector<bool> MarkAllPairs(const std::vector<engine::Bounds>& voxelBoxes,
                               const std::vector<VoxelMeshGenerator::Triangle>& triangles,
                               const engine::Matrix4x4& toWorld);
}  // namespace VoxelPruning
