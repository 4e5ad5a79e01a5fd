#pragma once
// Inside the physics module only: the Bullet side of a PhysicsWorld. Never
// included by a public header.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {
class Mesh;
}

namespace engine::detail {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q.normalized()), ToBt(p));
}

// A Transform's version only grows when it goes from clean to dirty: read
// its world pose so later changes are seen as new ones.
inline uint32_t SeenVersion(const Transform& t) {
    (void)t.localToWorldMatrix();
    return t.worldVersion();
}
// Whether a Transform moved since SeenVersion gave `seen`. Left clean then, it
// cannot turn dirty again without a new version, so the version alone tells
// (and one that has not moved needs no reading).
inline bool MovedSince(const Transform& t, uint32_t seen) {
    return t.worldVersion() != seen;
}

struct BodyProxy;

// What a Bullet collision object stands for (its user pointer).
enum class ObjectKind { StaticCollider, Body, AttachedTrigger };
struct ObjectTag {
    ObjectKind kind;
    struct ColliderProxy* collider = nullptr;  // StaticCollider, AttachedTrigger
    BodyProxy* body = nullptr;                 // Body, AttachedTrigger
};

// A static triangle mesh with its bounding-volume tree, shared by the
// colliders with the same triangles (triangle_meshes.cpp).
struct TriangleMeshShape {
    uint64_t hash = 0;
    std::vector<Vector3> corners;  // three per triangle: what makes two meshes the same
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};
std::shared_ptr<TriangleMeshShape> SharedTriangleMesh(const Mesh& mesh);

// The shape of one collider, sized by its world scale.
struct ShapeData {
    // Declared so the collider's own shape (a scaled wrapper around the shared
    // mesh, say) goes before the shared mesh.
    std::shared_ptr<TriangleMeshShape> mesh;
    std::unique_ptr<btCollisionShape> owned;
    btCollisionShape* shape() const {
        return owned ? owned.get() : mesh ? mesh->shape.get() : nullptr;
    }
    Vector3 center;  // in the collider's unscaled local frame, scaled
    float volume = 0.0f;
};

struct ColliderProxy {
    Collider* collider = nullptr;
    uint64_t id = 0;  // creation order: sorts contacts deterministically
    BodyProxy* body = nullptr;
    ShapeData shape;
    ObjectTag tag;
    // Its own object when static or an attached trigger; null inside a body's compound.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    int childIndex = -1;  // in the body's compound
    // Pose relative to the body's frame (unit scale) when attached.
    Vector3 localPosition;
    Quaternion localRotation;

    uint32_t transformVersion = ~0u;
    // A static object's bounds in the broadphase are those of its present
    // pose (they were measured since it last moved).
    bool boundsMeasured = false;
    uint32_t shapeVersion = 0;
    uint64_t meshVersion = 0;
    Vector3 scale = Vector3::one();
    const Mesh* mesh = nullptr;  // for mesh colliders: the mesh last built
    bool isMesh = false;
    int layer = 0;
    bool trigger = false;
    bool built = false;
    // Impl::bodyEpoch when its body was last looked for.
    uint64_t bodyEpoch = ~uint64_t{0};
};

// A kinematic body's velocity from its last pose to its present one. Asked
// again with the very same poses (a body standing still) it answers as
// before without working it out anew.
struct KinematicMotion {
    const btVector3& Between(const btTransform& from, const btTransform& to, float dt);
    btVector3 linear, angular;

  private:
    btTransform from, to;
    float dt = 0.0f;
    bool known = false;
};

struct BodyProxy {
    Rigidbody* rb = nullptr;
    uint64_t id = 0;
    ObjectTag tag;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> solids;    // compound children, in order
    std::vector<ColliderProxy*> triggers;  // separate objects following the body
    Vector3 com;                           // centre of mass in the body's frame
    bool inWorld = false;
    bool needsRebuild = true;
    bool kinematic = false;
    uint32_t transformVersion = ~0u;
    uint32_t settingsVersion = 0;
    Vector3 preStepVelocity;
    bool movedByTarget = false;
    btTransform lastStepPose =
        btTransform::getIdentity();  // kinematic velocity is measured from it
    KinematicMotion motion;
};

struct JointProxy {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyProxy* a = nullptr;
    BodyProxy* b = nullptr;
    btRigidBody* builtA = nullptr;
    btRigidBody* builtB = nullptr;
    uint32_t version = 0;
};

// One contact point or trigger touch of a reported pair after a step; side a
// is the collider made first.
struct PointHit {
    uint64_t a, b;
    ColliderProxy *ca, *cb;
    bool trigger;
    ContactPoint point;  // as side a sees it
    float impulse;
};

// A trigger overlapping a collider in the last step, found without contact
// points; the indices are compound children (-1 for a plain shape).
struct TriggerTouch {
    const btCollisionObject* a;
    int indexA;
    const btCollisionObject* b;
    int indexB;
};

// Bullet's dispatcher, with trigger pairs answered by an overlap test
// (trigger_touches.cpp).
class TriggerTouchDispatcher : public btCollisionDispatcher {
  public:
    explicit TriggerTouchDispatcher(btCollisionConfiguration* config);
    std::vector<TriggerTouch> touches;

    // The last answer for each trigger pair, with the poses it was found at:
    // a pair neither side of which has moved (a resting wall in its own
    // trigger) touches as it did. Forgotten whenever an object leaves the
    // world, as a new one may take its place and its shape.
    struct Remembered {
        bool convex = false;
        btTransform poseA, poseB;
        std::vector<std::pair<int, int>> touching;  // compound children, -1 for a plain shape
    };
    struct PairHash {
        size_t operator()(const std::pair<const void*, const void*>& p) const {
            return std::hash<const void*>()(p.first) * 31u + std::hash<const void*>()(p.second);
        }
    };
    std::unordered_map<std::pair<const void*, const void*>, Remembered, PairHash> remembered;
    void ForgetTouches() { remembered.clear(); }
};

// Bullet's broadphase, quicker for bounds that stay inside their tree leaf,
// and Bullet's world, which spares re-measuring static colliders that have
// not moved (broadphase.cpp).
class Broadphase : public btDbvtBroadphase {
  public:
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
};

class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* config);
    void updateAabbs() override;
};

}  // namespace engine::detail

namespace engine {

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration* config;  // shared by every world
    std::unique_ptr<detail::TriggerTouchDispatcher> dispatcher;
    std::unique_ptr<detail::Broadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<detail::DynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<detail::ColliderProxy>> colliders;
    std::vector<std::unique_ptr<detail::BodyProxy>> bodies;
    std::vector<std::unique_ptr<detail::JointProxy>> joints;
    bool structureDirty = true;
    // Grows whenever a transform changed parent or a body was made or
    // destroyed since the last sync (Transform::parentChanges(),
    // Rigidbody::madeOrDestroyed() as seen then): a collider that moved
    // looks for its body again only then, or when the world's structure
    // changed. A body attached to an object, or (re)enabled, comes in
    // through PhysicsWorld::Add, which marks the structure.
    uint64_t bodyEpoch = 0;
    uint64_t parentChangesSeen = ~uint64_t{0};
    uint64_t bodiesMadeSeen = ~uint64_t{0};
    uint64_t sceneMovesSeen = ~uint64_t{0};  // Lifecycle::sceneMoves() at the last look
    uint32_t matrixVersion = 0;
    Vector3 gravity;
    float lastDt = 0.02f;

    // Pairs touching after the last step, sorted.
    struct Pair {
        uint64_t a, b;  // collider ids, a < b
        bool trigger;
        Ref<Collider> ca, cb;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    std::vector<Pair> touching;
    // Reused by each step's contact delivery.
    struct {
        std::vector<detail::PointHit> hits;  // as found
        std::vector<uint32_t> sorted;        // hits by pair, each pair's in found order
        std::vector<Pair> pairs;
    } contactScratch;
    struct BodyWrite {
        int depth;
        size_t index;
        detail::BodyProxy* body;
    };
    std::vector<BodyWrite> writeOrder;  // reused by each step's write-back

    void Sync(float dt, bool forStep);
    void WriteBack();
    void DeliverContacts();

    // Building.
    void AttachColliders();
    void RebuildBody(detail::BodyProxy& bp);
    void RebuildStatic(detail::ColliderProxy& cp);
    void RemoveObject(detail::ColliderProxy& cp);
    void ApplyBodySettings(detail::BodyProxy& bp, float dt);
    void PutIn(detail::BodyProxy& bp);
    void PlaceBodies(float dt, bool forStep);
    void WakeTouching(const btCollisionObject& body);
    void Detach(detail::ColliderProxy& cp);
    void TakeOut(detail::BodyProxy& bp);
    void MigrateScenes();
    void PlaceAttachedTriggers(detail::BodyProxy& bp);
    void SyncJoints();
    void DestroyJoint(detail::JointProxy& jp);
    void Refilter();

    detail::BodyProxy* FindBody(Collider* c) const;
    btTransform BodyFrame(const detail::BodyProxy& bp) const;  // Transform pose, unit scale
};

namespace detail {
// Builds the collider's shape for its current size and world scale; false
// when it has none (an empty mesh).
bool BuildShape(Collider& c, bool onBody, ShapeData& out);
// The collider behind a hit: `index` is the compound child for bodies.
ColliderProxy* ResolveCollider(const btCollisionObject* object, int index);
bool PassesFilter(const ColliderProxy& cp, uint32_t mask, bool hitTriggers);
bool LayersCollide(int a, int b);
uint32_t MatrixVersion();
}  // namespace detail

}  // namespace engine
