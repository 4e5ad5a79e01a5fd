// A scene's physics world: keeps Bullet's objects in step with the scene's
// colliders, bodies and joints, and runs one fixed step.

#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/layers.h"
#include "engine/core/lifecycle.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"

namespace engine {

using namespace detail;

namespace {
// A body answers with the union of its solids' layers. Its attached triggers are separate objects
// with their own layer, and a body without solids gives 0, which pairs with nothing.
uint32_t LayerBits(const ObjectTag& tag) {
    if (tag.kind != ObjectKind::Body) return Layers::Bit(tag.collider->layer);
    uint32_t bits = 0;
    for (const ColliderProxy* cp : tag.body->solids)
        bits |= Layers::Bit(cp->layer);
    return bits;
}

// One colliding pair of layers is enough. A body with solids on layers 3 and 5 still pairs with an
// object whose layer ignores 3 but not 5, so this test is coarse for compounds.
bool AnyLayersCollide(uint32_t a, uint32_t b) {
    for (int i = 0; i < Layers::Count; ++i) {
        if (!(a & (1u << i))) continue;
        for (int j = 0; j < Layers::Count; ++j)
            if ((b & (1u << j)) && LayersCollide(i, j)) return true;
    }
    return false;
}

// Bullet's pools of contact manifolds and pair algorithms, one set for the
// process: every level builds a new world, and allocating and linking fresh
// pools of thousands of entries each time was a large part of its start.
// Worlds hand every entry back as their objects leave, and where an entry
// sits in memory decides nothing in a step. Never freed, so a world torn
// down as the process ends still has its pools.
btDefaultCollisionConfiguration& CollisionConfiguration() {
    static auto* config = new btDefaultCollisionConfiguration();
    return *config;
}

// The kind is tested because an attached trigger also carries a body pointer.
bool IsDynamicBody(const ObjectTag& tag) {
    return tag.kind == ObjectKind::Body && !tag.body->kinematic;
}

// Decides which pairs of objects Bullet looks at: never two parts of one
// body, never two static colliders, never two non-dynamic solids (nothing
// to resolve or report), never layers the matrix keeps apart.
class PairFilter : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* t0 = static_cast<ObjectTag*>(o0->getUserPointer());
        auto* t1 = static_cast<ObjectTag*>(o1->getUserPointer());
        // Objects without a tag are not filtered.
        if (!t0 || !t1) return true;
        // This covers a body against its own attached triggers.
        if (t0->body && t0->body == t1->body) return false;
        if (!t0->body && !t1->body) return false;
        // A Body tag has a null collider, so the kind must be tested before the trigger flag is
        // read.
        bool trigger0 = t0->kind != ObjectKind::Body && t0->collider->trigger;
        bool trigger1 = t1->kind != ObjectKind::Body && t1->collider->trigger;
        // A kinematic body against a static wall is dropped here, while the same body against a
        // static trigger goes on to the layer test.
        if (!trigger0 && !trigger1 && !IsDynamicBody(*t0) && !IsDynamicBody(*t1)) return false;
        return AnyLayersCollide(LayerBits(*t0), LayerBits(*t1));
    }
};
}  // namespace

// ---- Impl -------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    config = &CollisionConfiguration();
    dispatcher = std::make_unique<TriggerTouchDispatcher>(config);
    broadphase = std::make_unique<Broadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world =
        std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config);
    filter = std::make_unique<PairFilter>();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    // Static objects are re-measured only when they move (see the sync).
    world->setForceUpdateAllAabbs(false);
    gravity = Physics::gravity();
    world->setGravity(ToBt(gravity));
    matrixVersion = MatrixVersion();
}

PhysicsWorld::Impl::~Impl() {
    // Constraints refer to bodies, so joints go first, then the collision objects and bodies leave
    // the world while it still exists.
    for (auto& jp : joints)
        DestroyJoint(*jp);
    for (auto& cp : colliders)
        RemoveObject(*cp);
    for (auto& bp : bodies)
        TakeOut(*bp);
    // The filter is declared after the world and would be destroyed before it; resetting here ends
    // the world while the filter and its other helpers are alive.
    world.reset();
}

BodyProxy* PhysicsWorld::Impl::FindBody(Collider* c) const {
    // The search starts at the collider's own object and climbs, so the nearest body wins. A
    // Rigidbody without a proxy, or registered in another world, is passed over and the climb
    // continues.
    for (Transform* t = c->transform(); t; t = t->parent()) {
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->proxy_ && rb->world_ == &owner) return rb->proxy_;
    }
    return nullptr;
}

btTransform PhysicsWorld::Impl::BodyFrame(const BodyProxy& bp) const {
    const Transform& t = *bp.rb->transform();
    return ToBt(t.position(), t.rotation());
}

void PhysicsWorld::Impl::RemoveObject(ColliderProxy& cp) {
    if (cp.inWorld) {
        world->removeCollisionObject(cp.object.get());
        dispatcher->ForgetTouches();
    }
    cp.inWorld = false;
    cp.boundsMeasured = false;
    cp.object.reset();
}

void PhysicsWorld::Impl::TakeOut(BodyProxy& bp) {
    if (bp.inWorld) {
        world->removeRigidBody(bp.body.get());
        dispatcher->ForgetTouches();
    }
    bp.inWorld = false;
}

void PhysicsWorld::Impl::PutIn(BodyProxy& bp) {
    if (bp.inWorld || !bp.body) return;
    // These groups do not decide pairs: the PairFilter callback replaces Bullet's own group and
    // mask test.
    world->addRigidBody(bp.body.get(), btBroadphaseProxy::DefaultFilter,
                        btBroadphaseProxy::AllFilter);
    // The state is forced because Bullet's ordinary setter will not leave DISABLE_DEACTIVATION,
    // which would stick to a body that stops being kinematic. Any body put back starts awake.
    bp.body->forceActivationState(bp.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    bp.body->setDeactivationTime(0);
    bp.inWorld = true;
}

// A collider leaves its body: the body is taken out of the simulation at
// once, as its compound still points at the collider's shape.
void PhysicsWorld::Impl::Detach(ColliderProxy& cp) {
    RemoveObject(cp);
    cp.built = false;
    if (BodyProxy* bp = cp.body) {
        TakeOut(*bp);
        // The trigger flag can change after the body was built, so both lists are searched.
        std::erase(bp->solids, &cp);
        std::erase(bp->triggers, &cp);
        bp->needsRebuild = true;
    }
    cp.body = nullptr;
}

void PhysicsWorld::Impl::RebuildStatic(ColliderProxy& cp) {
    RemoveObject(cp);
    Collider& c = *cp.collider;
    const Transform& t = *c.transform();
    // Marked as built before the shape is tried: a collider with no shape, such as an empty mesh,
    // is not retried on each sync but waits until something clears the flag or its scale changes.
    cp.built = true;
    cp.transformVersion = SeenVersion(t);
    cp.scale = t.lossyScale();
    if (!BuildShape(c, false, cp.shape)) return;
    cp.tag = {ObjectKind::StaticCollider, &cp, nullptr};
    cp.object = std::make_unique<btCollisionObject>();
    cp.object->setCollisionShape(cp.shape.shape());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Overlaps are still detected, but nothing is pushed away.
    if (cp.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    cp.object->setCollisionFlags(flags);
    cp.object->setUserPointer(&cp.tag);
    // The pose carries rotation and the shape's centre but no scale, which is already in the
    // shape.
    cp.object->setWorldTransform(ToBt(t.TransformPoint(cp.shape.center), t.rotation()));
    world->addCollisionObject(cp.object.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter);
    // Static triggers stay awake so resting bodies keep being seen inside them.
    cp.object->forceActivationState(cp.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    cp.inWorld = true;
}

void PhysicsWorld::Impl::Refilter() {
    // Pairs are filtered when they form: re-adding everything re-forms them.
    for (auto& bp : bodies) {
        // Bodies and static colliders are only marked here; the rest of the same sync rebuilds and
        // adds them again. Attached colliders follow their body.
        TakeOut(*bp);
        bp->needsRebuild = true;
    }
    for (auto& cp : colliders)
        if (!cp->body) cp->built = false;
}

void PhysicsWorld::Impl::MigrateScenes() {
    // Objects kept across loads change scene: their components follow. No
    // object moved, none of this world's is anywhere else.
    if (Lifecycle::sceneMoves() == sceneMovesSeen) return;
    sceneMovesSeen = Lifecycle::sceneMoves();
    std::vector<Component*> moved;
    for (auto& cp : colliders)
        if (cp->collider->gameObject()->scene() != &owner.scene()) moved.push_back(cp->collider);
    for (auto& bp : bodies)
        if (bp->rb->gameObject()->scene() != &owner.scene()) moved.push_back(bp->rb);
    for (auto& jp : joints)
        if (jp->joint->gameObject()->scene() != &owner.scene()) moved.push_back(jp->joint);
    for (Component* c : moved) {
        c->OnDisable();
        c->OnEnable();
    }
}

static bool Near(Vector3 a, Vector3 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
           std::fabs(a.z - b.z) <= eps;
}

void PhysicsWorld::Impl::AttachColliders() {
    const uint64_t parentChanges = Transform::parentChanges();
    const uint64_t bodiesMade = Rigidbody::madeOrDestroyed();
    if (parentChanges != parentChangesSeen || bodiesMade != bodiesMadeSeen) {
        parentChangesSeen = parentChanges;
        bodiesMadeSeen = bodiesMade;
        ++bodyEpoch;
    }
    for (auto& owned : colliders) {
        ColliderProxy& cp = *owned;
        Collider& c = *cp.collider;
        const Transform& t = *c.transform();
        bool moved = MovedSince(t, cp.transformVersion);
        // The body it finds is the one it found last, unless a parent, a
        // body or the world changed since: moving alone changes nothing.
        if (structureDirty || (moved && cp.bodyEpoch != bodyEpoch)) {
            cp.bodyEpoch = bodyEpoch;
            BodyProxy* body = FindBody(&c);
            if (body != cp.body) {
                Detach(cp);
                cp.body = body;
                if (body) {
                    TakeOut(*body);
                    body->needsRebuild = true;
                }
            }
        }
        int layer = c.gameObject()->layer();
        bool changed =
            c.shapeVersion_ != cp.shapeVersion || layer != cp.layer || c.isTrigger() != cp.trigger;
        if (cp.isMesh) {
            const auto& mesh = static_cast<MeshCollider&>(c).sharedMesh();
            changed =
                changed || mesh.get() != cp.mesh || (mesh && mesh->version() != cp.meshVersion);
        }
        if (changed) {
            cp.shapeVersion = c.shapeVersion_;
            cp.layer = layer;
            cp.trigger = c.isTrigger();
            if (cp.isMesh) {
                const auto& mesh = static_cast<MeshCollider&>(c).sharedMesh();
                cp.mesh = mesh.get();
                cp.meshVersion = mesh ? mesh->version() : 0;
            }
            cp.built = false;
            if (cp.body) {
                TakeOut(*cp.body);
                cp.body->needsRebuild = true;
            }
        }
        if (!cp.body) {
            if (!cp.built) {
                RebuildStatic(cp);
            } else if (moved) {
                cp.transformVersion = SeenVersion(t);
                if (!Near(t.lossyScale(), cp.scale, 1e-5f)) {
                    RebuildStatic(cp);
                } else if (cp.object) {
                    cp.object->setWorldTransform(
                        ToBt(t.TransformPoint(cp.shape.center), t.rotation()));
                    world->updateSingleAabb(cp.object.get());
                    cp.boundsMeasured = true;
                }
            }
        } else if (moved && cp.built && !cp.body->needsRebuild) {
            // Moving with the body is nothing new; moving within it reshapes the body.
            cp.transformVersion = SeenVersion(t);
            btTransform local = BodyFrame(*cp.body).inverse() *
                                ToBt(t.TransformPoint(cp.shape.center), t.rotation());
            Vector3 lp = FromBt(local.getOrigin());
            Quaternion lr = FromBt(local.getRotation());
            bool same = Near(lp, cp.localPosition, 1e-4f) &&
                        std::fabs(Quaternion::Dot(lr, cp.localRotation)) > 1.0f - 1e-6f &&
                        Near(t.lossyScale(), cp.scale, 1e-5f);
            if (!same) {
                TakeOut(*cp.body);
                cp.body->needsRebuild = true;
            }
        }
    }
}

void PhysicsWorld::Impl::Sync(float dt, bool forStep) {
    // Migration comes first so that components of another scene are not built here. Refiltering
    // must precede AttachColliders, which acts on the flags it sets.
    MigrateScenes();
    if (MatrixVersion() != matrixVersion) {
        matrixVersion = MatrixVersion();
        Refilter();
    }
    Vector3 g = Physics::gravity();
    if (g != gravity) {
        gravity = g;
        world->setGravity(ToBt(g));
        for (auto& bp : bodies)
            bp->settingsVersion = 0;  // re-applies gravity, sleeping bodies included
    }
    AttachColliders();
    for (auto& bp : bodies) {
        // The order matters: a rebuilt body gets its settings before it enters the world, and
        // joints are synced last, when the bodies they connect exist.
        if (bp->needsRebuild) RebuildBody(*bp);
        // Settings are applied with the step length, so a new dt calls for them again even when
        // the Rigidbody has not changed.
        if (bp->settingsVersion != bp->rb->settingsVersion_ || dt != lastDt)
            ApplyBodySettings(*bp, dt);
        PutIn(*bp);
    }
    // Stored after the loop, so every body was compared with the previous step length.
    if (forStep) lastDt = dt;
    PlaceBodies(dt, forStep);
    SyncJoints();
    structureDirty = false;
}

// ---- PhysicsWorld ---------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered lives in another scene now (kept across
    // loads): hand it over to that scene's world.
    std::vector<Component*> orphans;
    // Copied out before any OnDisable, which erases entries from these lists.
    for (auto& cp : impl_->colliders)
        orphans.push_back(cp->collider);
    for (auto& bp : impl_->bodies)
        orphans.push_back(bp->rb);
    for (auto& jp : impl_->joints)
        orphans.push_back(jp->joint);
    // This must run while impl_ exists, because leaving the world goes through its lists.
    for (Component* c : orphans)
        c->OnDisable();
    impl_.reset();
    // Components still in this scene stay unregistered, as their world is going away.
    for (Component* c : orphans)
        if (c->gameObject()->scene() != &scene_ && c->isActiveAndEnabled()) c->OnEnable();
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

void PhysicsWorld::Sync() {
    // Reusing the last step length keeps a sync between steps from counting as a change of dt.
    impl_->Sync(impl_->lastDt, false);
}

void PhysicsWorld::Step(float dt) {
    // A paused world or a dt of zero or less skips the sync as well, so moved Transforms wait for
    // the next step or explicit Sync.
    if (dt <= 0.0f || !simulated_) return;
    Impl& s = *impl_;
    s.Sync(dt, true);
    // Taken after the sync and before the solver changes the velocities; a body without a Bullet
    // object counts as at rest.
    for (auto& bp : s.bodies)
        bp->preStepVelocity = bp->body ? FromBt(bp->body->getLinearVelocity()) : Vector3::zero();
    // The list holds one step's touches, so it is emptied before the dispatcher runs.
    s.dispatcher->touches.clear();
    // With zero substeps Bullet advances exactly once by dt, without accumulating time or
    // interpolating.
    s.world->stepSimulation(dt, 0, dt);
    s.WriteBack();
    s.DeliverContacts();
}

void PhysicsWorld::Add(Collider* c) {
    auto cp = std::make_unique<ColliderProxy>();
    cp->collider = c;
    cp->id = c->instanceId();
    // AttachColliders relies on this flag for its unchecked cast to MeshCollider.
    cp->isMesh = dynamic_cast<MeshCollider*>(c) != nullptr;
    // The versions are tested for inequality alone, so wrapping below zero does no harm.
    cp->shapeVersion = c->shapeVersion_ - 1;  // forces the first build
    c->proxy_ = cp.get();
    // Proxies are held by pointer, so the plain pointers to them stay valid when the list grows or
    // shrinks.
    impl_->colliders.push_back(std::move(cp));
    impl_->structureDirty = true;
}

void PhysicsWorld::Remove(Collider* c) {
    auto& list = impl_->colliders;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p->collider == c; });
    if (it != list.end()) {
        // The body's lists point at this proxy, so it must be detached before it is freed.
        impl_->Detach(**it);
        list.erase(it);
    }
    c->proxy_ = nullptr;
    c->world_ = nullptr;
}

void PhysicsWorld::Add(Rigidbody* rb) {
    auto bp = std::make_unique<BodyProxy>();
    bp->rb = rb;
    bp->id = rb->instanceId();
    bp->tag = {ObjectKind::Body, nullptr, bp.get()};
    rb->proxy_ = bp.get();
    impl_->bodies.push_back(std::move(bp));
    // Colliders on this object or below it may now belong to this body, so the next sync searches
    // again.
    impl_->structureDirty = true;
}

void PhysicsWorld::Remove(Rigidbody* rb) {
    Impl& s = *impl_;
    auto it = std::find_if(s.bodies.begin(), s.bodies.end(), [rb](auto& p) { return p->rb == rb; });
    if (it != s.bodies.end()) {
        BodyProxy& bp = **it;
        // Constraints must go before the body they point to. The joints stay registered, without a
        // constraint.
        for (auto& jp : s.joints)
            if (jp->a == &bp || jp->b == &bp) s.DestroyJoint(*jp);
        s.TakeOut(bp);
        // Detached colliders have no body for now; the next sync finds one higher up or makes them
        // static.
        for (auto& cp : s.colliders)
            if (cp->body == &bp) s.Detach(*cp);
        s.bodies.erase(it);
    }
    rb->proxy_ = nullptr;
    rb->world_ = nullptr;
    s.structureDirty = true;
}

void PhysicsWorld::Add(Joint* j) {
    auto jp = std::make_unique<JointProxy>();
    jp->joint = j;
    j->proxy_ = jp.get();
    // No constraint is made here; that is left to the sync, once the bodies are built.
    impl_->joints.push_back(std::move(jp));
}

void PhysicsWorld::Remove(Joint* j) {
    auto& list = impl_->joints;
    auto it = std::find_if(list.begin(), list.end(), [j](auto& p) { return p->joint == j; });
    if (it != list.end()) {
        // The constraint is taken down before the proxy that owns it is erased.
        impl_->DestroyJoint(**it);
        list.erase(it);
    }
    j->proxy_ = nullptr;
    j->world_ = nullptr;
}

}  // namespace engine
