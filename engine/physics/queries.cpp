// Ray casts, sphere casts and sphere overlaps against the live scenes' worlds.

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics.h"

namespace engine {

using namespace detail;

namespace {
// Bullet needs an end to every ray; "no limit" stops here.
constexpr float kFarthest = 1e5f;
// Past this, a hit is measured again with a short ray for float precision.
constexpr float kRefineBeyond = 500.0f;

// Gathers the persistent scene's world, then the active scene's, and leaves out a scene that has
// none. The order matters on ties: the casts keep the earlier world's hit when two distances are
// equal.
std::vector<PhysicsWorld*> Worlds() {
    std::vector<PhysicsWorld*> out;
    if (auto* w = SceneManager::persistentScene().FindModule<PhysicsWorld>()) out.push_back(w);
    if (auto* w = SceneManager::GetActiveScene()->FindModule<PhysicsWorld>()) out.push_back(w);
    // Queries read Bullet's objects rather than the components, so without this a collider moved
    // or enabled this frame would be tested in its old state.
    for (PhysicsWorld* w : out)
        w->Sync();
    return out;
}

// UseGlobal defers to the project-wide setting at the time of the call; of the other values only
// Collide lets triggers through.
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers()
                                                   : q == QueryTriggerInteraction::Collide;
}

// Whether anything in this object can pass the filter (exact per collider later).
bool MayPass(const btBroadphaseProxy* proxy, uint32_t mask, bool triggers) {
    // Bullet stores the collision object itself as the proxy's client object. One without an
    // ObjectTag belongs to no collider and is skipped.
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (!tag) return false;
    if (tag->kind != ObjectKind::Body) return PassesFilter(*tag->collider, mask, triggers);
    // A body's object stands for several colliders, so one passing collider is enough to let it
    // through. The collectors must therefore filter again once they know which collider was hit.
    for (const ColliderProxy* cp : tag->body->solids)
        if (PassesFilter(*cp, mask, triggers)) return true;
    return false;
}

// For a compound shape Bullet reports the child's index in m_triangleIndex. A plain shape comes
// without info and gives -1, and ResolveCollider turns either into a collider.
int ShapeIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// Expects a world-space point and normal and a distance in world units, not a fraction. A collider
// that belongs to a body reports the body's transform, so a hit on a child object leads to the
// object that moves.
RaycastHit MakeHit(const ColliderProxy& cp, Vector3 point, Vector3 normal, float distance) {
    RaycastHit hit;
    hit.point = point;
    hit.normal = normal.normalized();
    hit.distance = distance;
    hit.collider = cp.collider;
    hit.rigidbody = cp.body ? cp.body->rb : nullptr;
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : cp.collider->transform();
    return hit;
}

// Works in two modes. For the nearest hit it lowers m_closestHitFraction with each accepted hit,
// which lets Bullet drop whatever lies farther. With `all` it leaves the fraction at its start
// value, so nothing is cut off behind the first hit.
struct RayCollector : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    bool all;
    struct Found {
        ColliderProxy* cp;
        float fraction;
        btVector3 normal;
    };
    std::vector<Found> found;  // nearest only, unless `all`

    RayCollector(uint32_t m, bool t, bool a) : mask(m), triggers(t), all(a) {}
    // Replaces Bullet's own group and mask test, so the layer mask and trigger rule alone decide
    // what is tested.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayPass(proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        ColliderProxy* cp = ResolveCollider(r.m_collisionObject, ShapeIndex(r.m_localShapeInfo));
        // Returning the fraction unchanged makes a filtered collider transparent: it must not
        // shorten the ray, or it would hide colliders behind it.
        if (!cp || !PassesFilter(*cp, mask, triggers)) return m_closestHitFraction;
        // Bullet may hand over the normal in the object's frame; only the rotation is applied,
        // since a direction has no position.
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        if (!all) {
            if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            found.assign(1, {cp, r.m_hitFraction, n});
            return m_closestHitFraction;
        }
        // One collider can report several times, for instance once per triangle of a mesh. It
        // keeps one entry, with its smallest fraction: reports at 0.6, 0.4 and 0.5 leave 0.4.
        auto it = std::find_if(found.begin(), found.end(), [cp](auto& f) { return f.cp == cp; });
        if (it == found.end())
            found.push_back({cp, r.m_hitFraction, n});
        else if (r.m_hitFraction < it->fraction)
            *it = {cp, r.m_hitFraction, n};
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep going
    }
};

// Shared by the Raycast overloads and RaycastAll. Returns hits from both worlds ordered nearest
// first, at most one hit in total unless `all` is set, and nothing for a direction that normalizes
// to zero.
std::vector<RaycastHit> CastRay(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask,
                                QueryTriggerInteraction q, bool all) {
    std::vector<RaycastHit> hits;
    Vector3 dir = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return hits;
    float length = std::min(maxDistance, kFarthest);
    bool triggers = HitTriggers(q);
    for (PhysicsWorld* w : Worlds()) {
        RayCollector cb(mask, triggers, all);
        w->impl().world->rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
        for (auto& f : cb.found) {
            // Bullet measures along the whole segment, so a fraction of 0.25 on a ray of length
            // 200 is a hit at distance 50.
            float d = f.fraction * length;
            hits.push_back(MakeHit(*f.cp, origin + dir * d, FromBt(f.normal), d));
        }
    }
    // Each world was tested by itself, so their hits must be merged by distance before the first
    // can be called the nearest.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    if (!all && hits.size() > 1) hits.resize(1);
    return hits;
}

// Keeps only the nearest hit of a moving sphere. `best` stays null when nothing passes, and
// `point` and `normal` hold values only once it is set.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    bool triggers;
    ColliderProxy* best = nullptr;
    btVector3 point, normal;

    SweepCollector(uint32_t m, bool t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayPass(proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // Touching at the start is not a hit.
        if (r.m_hitFraction <= 0.0f || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        // The filter runs before the fraction is lowered, so a rejected collider does not block
        // the ones behind it.
        ColliderProxy* cp = ResolveCollider(r.m_hitCollisionObject, ShapeIndex(r.m_localShapeInfo));
        if (!cp || !PassesFilter(*cp, mask, triggers)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best = cp;
        // Used as a world-space point despite its name; only the normal may still need rotating.
        point = r.m_hitPointLocal;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
};

// Gathers the colliders that a probe object touches, each once. contactTest calls back per contact
// point, so the same collider can arrive many times.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    uint32_t mask;
    bool triggers;
    bool stopAtFirst;
    std::vector<ColliderProxy*> found;

    OverlapCollector(const btCollisionObject* s, uint32_t m, bool t, bool first)
        : self(s), mask(m), triggers(t), stopAtFirst(first) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Skips the remaining objects once something is found. The object being tested may still
        // add more, so `found` can hold more than one entry even with stopAtFirst.
        if (stopAtFirst && !found.empty()) return false;
        return MayPass(proxy, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet also reports pairs that are close but still apart; a positive distance is a gap,
        // while zero counts as touching.
        if (pt.getDistance() > 0.0f) return 0;
        // The probe may come as either side of the pair. The shape index must be taken from the
        // same side as the other object, or the wrong collider would be resolved.
        bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObject* other =
            selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderProxy* cp = ResolveCollider(other, selfFirst ? index1 : index0);
        if (cp && PassesFilter(*cp, mask, triggers) &&
            std::find(found.begin(), found.end(), cp) == found.end())
            found.push_back(cp);
        return 0;
    }
};

// Returns colliders in the order Bullet finds them, so callers that need a stable order must sort.
std::vector<ColliderProxy*> Overlap(Vector3 position, float radius, uint32_t mask,
                                    QueryTriggerInteraction q, bool stopAtFirst) {
    std::vector<ColliderProxy*> found;
    // A zero or negative radius becomes a tiny sphere, which makes the query a near-point test
    // instead of a failure.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to a world; it lives on the stack, and contactTest needs only its
    // shape and pose.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    bool triggers = HitTriggers(q);
    for (PhysicsWorld* w : Worlds()) {
        OverlapCollector cb(&probe, mask, triggers, stopAtFirst);
        w->impl().world->contactTest(&probe, cb);
        found.insert(found.end(), cb.found.begin(), cb.found.end());
        if (stopAtFirst && !found.empty()) break;
    }
    return found;
}
}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    auto hits = CastRay(origin, direction, maxDistance, layerMask, triggers, false);
    if (hits.empty()) {
        // A miss clears the caller's hit, so no values from an earlier cast remain in it.
        hit = RaycastHit{};
        return false;
    }
    hit = hits.front();
    if (hit.distance > kRefineBeyond) {
        // Measure again over a short stretch around the hit.
        Vector3 dir = direction.normalized();
        // For a hit at 800 the second ray starts at 799 and is 2 long, so it finds the surface
        // about 1 along, and 1 + 799 gives the distance from the real origin.
        Vector3 start = origin + dir * (hit.distance - 1.0f);
        auto near = CastRay(start, dir, 2.0f, layerMask, triggers, false);
        // If the short ray misses or meets another collider, the first measurement stands.
        if (!near.empty() && near.front().collider == hit.collider) {
            hit = near.front();
            hit.distance += Vector3::Distance(origin, start);
        }
    }
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

// Gives one hit per collider, nearest first. Far hits are not measured again as in Raycast.
std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
    return CastRay(origin, direction, maxDistance, layerMask, triggers, true);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the early return, so every false result leaves an empty hit.
    hit = RaycastHit{};
    Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return false;
    float length = std::min(maxDistance, kFarthest);
    btSphereShape sphere(std::max(radius, 1e-4f));
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    bool found = false;
    for (PhysicsWorld* w : Worlds()) {
        SweepCollector cb(layerMask, HitTriggers(triggers));
        w->impl().world->convexSweepTest(&sphere, from, to, cb);
        if (!cb.best) continue;
        // The distance is how far the sphere's centre travels, not how far away the contact point
        // is: a sphere of radius 1 moving straight at a wall 10 away hits at 9.
        float d = cb.m_closestHitFraction * length;
        if (found && d >= hit.distance) continue;
        hit = MakeHit(*cb.best, FromBt(cb.point), FromBt(cb.normal), d);
        found = true;
    }
    return found;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    auto found = Overlap(position, radius, layerMask, triggers, false);
    // Sorting by id makes the result independent of Bullet's traversal order.
    std::sort(found.begin(), found.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (ColliderProxy* cp : found)
        out.push_back(cp->collider);
    return out;
}

// Needs only a yes or no, so it lets Overlap stop early and skip the second world when the first
// has a match.
bool Physics::CheckSphere(Vector3 position, float radius, uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    return !Overlap(position, radius, layerMask, triggers, true).empty();
}

}  // namespace engine
