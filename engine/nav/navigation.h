#pragma once
// The navigation mesh of a scene, and queries on the active scene's one.
// With no mesh, paths are invalid and no position is found.

#include <memory>

#include "engine/nav/nav_mesh.h"

namespace engine {

class Scene;

class Navigation {
  public:
    static void SetNavMesh(Scene& scene, std::shared_ptr<NavMesh> mesh);
    // The scene's mesh (the active scene's when none is given), or null.
    static NavMesh* navMesh(Scene* scene = nullptr);

    static bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);
    static bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance);
};

}  // namespace engine
