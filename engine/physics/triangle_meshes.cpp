// Triangle meshes for static mesh colliders, shared by every collider with the
// same triangles. Building a mesh's bounding-volume tree is the slowest part of
// loading a level's track; a level played again (a restart, the levels looping)
// builds the same meshes, so the most recent ones are kept and reused.

#include <algorithm>
#include <cstring>
#include <list>

#include "engine/physics/detail/world_impl.h"
#include "engine/render/mesh.h"

namespace engine::detail {

namespace {
// Enough for a few levels' worth of track pieces.
constexpr size_t kKeptMeshes = 48;

uint64_t Hash(const std::vector<Vector3>& corners) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the corner bytes
    const auto* bytes = reinterpret_cast<const unsigned char*>(corners.data());
    for (size_t i = 0; i < corners.size() * sizeof(Vector3); ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

// The mesh's triangles as three corners each, skipping ones with a bad index.
std::vector<Vector3> Corners(const Mesh& mesh) {
    std::vector<Vector3> corners;
    const auto count = static_cast<uint32_t>(mesh.vertices.size());
    for (const auto& indices : mesh.submeshes)
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            if (indices[i] >= count || indices[i + 1] >= count || indices[i + 2] >= count) continue;
            for (size_t k = 0; k < 3; ++k)
                corners.push_back(mesh.vertices[indices[i + k]]);
        }
    return corners;
}

std::list<std::shared_ptr<TriangleMeshShape>>& Recent() {
    static std::list<std::shared_ptr<TriangleMeshShape>> recent;
    return recent;
}

bool SameCorners(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0;
}

std::shared_ptr<TriangleMeshShape> Build(std::vector<Vector3> corners, uint64_t hash) {
    auto built = std::make_shared<TriangleMeshShape>();
    built->hash = hash;
    built->triangles = std::make_unique<btTriangleMesh>(true, false);
    for (size_t i = 0; i + 2 < corners.size(); i += 3)
        built->triangles->addTriangle(ToBt(corners[i]), ToBt(corners[i + 1]), ToBt(corners[i + 2]));
    built->shape = std::make_unique<btBvhTriangleMeshShape>(built->triangles.get(), true);
    built->corners = std::move(corners);
    return built;
}
}  // namespace

std::shared_ptr<TriangleMeshShape> SharedTriangleMesh(const Mesh& mesh) {
    std::vector<Vector3> corners = Corners(mesh);
    if (corners.empty()) return nullptr;
    const uint64_t hash = Hash(corners);
    auto& recent = Recent();
    auto found = std::find_if(recent.begin(), recent.end(), [&](const auto& kept) {
        return kept->hash == hash && SameCorners(kept->corners, corners);
    });
    if (found != recent.end()) {
        recent.splice(recent.begin(), recent, found);  // most recently used first
        return recent.front();
    }
    recent.push_front(Build(std::move(corners), hash));
    if (recent.size() > kKeptMeshes) recent.pop_back();
    return recent.front();
}

}  // namespace engine::detail
