/*
 * Edits and measures CPU mesh data: index lists, normals and bounds. SetTriangles, Clear and
 * RecalculateNormals advance the version themselves, whereas RecalculateBounds does not, so
 * callers that wrote vertices directly must also call MarkChanged.
 */
#include "engine/render/mesh.h"

namespace engine {

const std::vector<uint32_t>& Mesh::triangles(int submesh) const {
    static const std::vector<uint32_t> empty;
    if (submesh < 0 || submesh >= subMeshCount()) return empty;
    return submeshes[submesh];
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int submesh) {
    if (submesh < 0) return;
    // Gaps are filled with empty lists: setting sub-mesh 2 on an empty mesh makes three.
    if (submesh >= subMeshCount()) submeshes.resize(submesh + 1);
    submeshes[submesh] = std::move(indices);
    MarkChanged();
}

std::vector<uint32_t> Mesh::AllTriangles() const {
    std::vector<uint32_t> all;
    for (auto& s : submeshes)
        all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    // No sub-mesh is left, so code that writes to submeshes[0] must add one first.
    submeshes.clear();
    bounds_ = {};
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (auto& s : submeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Clockwise front faces in a left-handed world.
            Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            // The cross product's length is twice the triangle's area, so larger triangles weigh
            // more in a shared vertex's normal.
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    for (auto& n : normals)
        n = n.normalized();
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (auto& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

}  // namespace engine
