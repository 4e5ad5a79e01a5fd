/*
 * Keeps one navigation mesh per scene in a scene module and answers path and position queries from
 * the active scene's mesh.
 */
#include "engine/nav/navigation.h"

#include "engine/core/scene.h"

namespace engine {

namespace {
// A scene's navigation mesh lives and dies with the scene.
class NavigationModule : public SceneModule {
  public:
    explicit NavigationModule(Scene&) {}
    std::shared_ptr<NavMesh> mesh;
};
}  // namespace

void Navigation::SetNavMesh(Scene& scene, std::shared_ptr<NavMesh> mesh) {
    scene.GetModule<NavigationModule>().mesh = std::move(mesh);
}

NavMesh* Navigation::navMesh(Scene* scene) {
    if (!scene) scene = SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    // A scene may have no module yet, so the lookup can come back null and is checked before its
    // mesh is read.
    NavigationModule* module = scene->FindModule<NavigationModule>();
    return module ? module->mesh.get() : nullptr;
}

bool Navigation::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
    // Cleared before the mesh is looked up, so a failed query leaves no earlier path behind.
    path.Clear();
    NavMesh* mesh = navMesh();
    return mesh && mesh->CalculatePath(from, to, path);
}

bool Navigation::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance) {
    hit = {};
    NavMesh* mesh = navMesh();
    return mesh && mesh->SamplePosition(position, hit, maxDistance);
}

}  // namespace engine
