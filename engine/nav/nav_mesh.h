#pragma once
// Navigation meshes: the walkable surface of a level, built from its floor
// triangles, with path queries (corners and a status) and the nearest point
// on the mesh. A scene holds its navigation mesh through Navigation (see
// navigation.h); agents and game code query that one.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class Mesh;

// How the walkable surface is measured; lengths in world units, the slope in degrees.
struct NavMeshBuildSettings {
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
    float agentHeight = 2.0f;
    float agentRadius = 0.4f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    // Islands smaller than this many cells across are dropped.
    int minRegionSize = 4;
    int mergeRegionSize = 20;
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;
    // In cells: how densely the height detail follows the floor.
    float detailSampleDistance = 6.0f;
    float detailSampleMaxError = 1.0f;
};

// World-space triangles to build from. Faces are clockwise seen from their
// front (the engine's convention); only upward-facing ones can be walked.
class NavMeshSources {
  public:
    void AddTriangles(const std::vector<Vector3>& vertices, const std::vector<uint32_t>& indices,
                      const Matrix4x4& toWorld = Matrix4x4::identity());
    void AddMesh(const Mesh& mesh, const Matrix4x4& toWorld);
    // Every MeshFilter's mesh on the object and, when asked, its active descendants.
    void AddObject(const GameObject& object, bool includeChildren = true);

    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  private:
    std::vector<float> vertices_;  // x, y, z per vertex
    std::vector<int> triangles_;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
    // From the start point to the end point (or, when partial, to the point
    // nearest the target that can be reached).
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

struct NavMeshHit {
    Vector3 position;
    float distance = 0.0f;
    bool hit = false;
};

class NavMesh {
  public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Null (with a logged warning) when nothing walkable came out.
    static std::shared_ptr<NavMesh> Build(const NavMeshSources& sources,
                                          const NavMeshBuildSettings& settings = {});

    // A path between two points near the mesh. Complete when it reaches the
    // target's polygon, partial when it stops as close as the mesh allows,
    // invalid (no corners) when either end is off the mesh. True unless invalid.
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;
    // The nearest point on the mesh within maxDistance of a position.
    bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance) const;

    const NavMeshBuildSettings& settings() const { return settings_; }
    int polygonCount() const;

  private:
    struct Impl;
    NavMesh();
    NavMeshBuildSettings settings_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
