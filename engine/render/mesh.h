#pragma once
// A mesh: plain vertex data with sub-meshes (one index list per material).
// Code builds and edits meshes on the CPU; the render backend uploads a mesh
// again only when its version has changed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gpu_id.h"

namespace engine {

class Mesh {
  public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    // Triangle indices, three per triangle, one list per sub-mesh.
    std::vector<std::vector<uint32_t>> submeshes;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int subMeshCount() const { return static_cast<int>(submeshes.size()); }
    const std::vector<uint32_t>& triangles(int submesh = 0) const;
    void SetTriangles(std::vector<uint32_t> indices, int submesh = 0);
    // Indices of every sub-mesh, in order.
    std::vector<uint32_t> AllTriangles() const;

    void Clear();
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    // Call after editing the data so renderers upload it again.
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }
    // Identifies this mesh's GPU copy; a copied mesh gets its own.
    uint64_t gpuId() const { return gpuId_.value(); }

  private:
    GpuId gpuId_;
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace engine
