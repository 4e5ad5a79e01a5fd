#pragma once
// The game's front door to physics: settings shared by every scene (gravity,
// the layer collision matrix, whether queries see triggers), the fixed step,
// and queries against the active scene (and the scene kept across loads):
// ray casts, sphere casts and sphere overlaps filtered by layer mask.
// Including this header brings in bodies, colliders, joints and worlds.

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/ray.h"

namespace engine {

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    // From the origin to the hit (for a sphere cast: how far the sphere travelled).
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // The body's Transform when the collider has a body, else the collider's.
    Transform* transform = nullptr;
};

class Physics {
  public:
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    // Every layer but "Ignore Raycast".
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);

    // Registers the physics step in the runtime's fixed step, once. Creating
    // the first collider or body does it too.
    static void Init();
    // Steps the persistent scene's world and then the active scene's.
    static void Simulate(float dt);
    // Brings every world up to date with moved Transforms and changed components.
    static void SyncTransforms();

    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
    // What QueryTriggerInteraction::UseGlobal means (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The collision matrix: colliders of two ignoring layers pass through each
    // other and raise no contact or trigger callbacks.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // The nearest hit along the ray within maxDistance.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = INFINITY, uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = INFINITY,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITY,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray (one hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = INFINITY,
        uint32_t layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The first collider a sphere meets when swept along the direction;
    // colliders it overlaps at the start are not reported.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = INFINITY, uint32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(
        Vector3 position, float radius, uint32_t layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 position, float radius,
                            uint32_t layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Gravity, the collision matrix and the trigger setting back to defaults.
    static void ResetForTests();
};

}  // namespace engine
