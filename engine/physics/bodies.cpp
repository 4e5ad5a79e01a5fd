// Rigid bodies on the Bullet side: building a body's compound from its
// colliders, applying its settings, placing it before a step and writing it
// back to its Transform after.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/detail/world_impl.h"

namespace engine {

using namespace detail;

namespace {
// 0 on a frozen axis and 1 on a free one: multiplying by it with only Y frozen turns (1, 2, 3)
// into (1, 0, 3).
btVector3 AxisFactors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                      RigidbodyConstraints z) {
    return {HasFlag(c, x) ? 0.0f : 1.0f, HasFlag(c, y) ? 0.0f : 1.0f, HasFlag(c, z) ? 0.0f : 1.0f};
}

// The game's drag takes v to v / (1 + drag * dt) each step; Bullet's damping
// takes v to v * (1 - d)^dt.
float BulletDamping(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02, d is about 0.63, and
    // 0.37^0.02 is about 0.98, as is 1 / 1.02.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// No tolerance: a slow creep still counts as motion, and a needless mismatch costs only a
// recalculation.
bool SameBits(const btTransform& a, const btTransform& b) {
    return std::memcmp(&a, &b, sizeof(btTransform)) == 0;
}

int Depth(const Transform* t) {
    int depth = 0;
    for (t = t->parent(); t; t = t->parent())
        ++depth;
    return depth;
}
}  // namespace

// Remembers the last answer, so a body standing still skips the calculation. The matching angular
// velocity is left in the member, to be read after the call.
const btVector3& KinematicMotion::Between(const btTransform& from, const btTransform& to,
                                          float dt) {
    if (known && this->dt == dt && SameBits(this->from, from) && SameBits(this->to, to))
        return linear;
    btTransformUtil::calculateVelocity(from, to, dt, linear, angular);
    this->from = from;
    this->to = to;
    this->dt = dt;
    known = true;
    return linear;
}

// Rebuilds the compound from this body's colliders, with the origin at their centre of mass. The
// Bullet body is made once and kept; its mass waits for ApplyBodySettings.
void PhysicsWorld::Impl::RebuildBody(BodyProxy& bp) {
    TakeOut(bp);
    for (ColliderProxy* cp : bp.triggers)
        RemoveObject(*cp);
    bp.solids.clear();
    bp.triggers.clear();
    const btTransform frame = BodyFrame(bp);
    const btTransform toBody = frame.inverse();

    // Shapes first, so the centre of mass is known before placing them.
    std::vector<ColliderProxy*> solids;
    Vector3 weighted;
    float volume = 0.0f;
    for (auto& owned : colliders) {
        ColliderProxy& cp = *owned;
        if (cp.body != &bp) continue;
        Collider& c = *cp.collider;
        const Transform& t = *c.transform();
        cp.built = true;
        cp.transformVersion = SeenVersion(t);
        cp.scale = t.lossyScale();
        RemoveObject(cp);
        if (!BuildShape(c, true, cp.shape)) continue;
        btTransform local = toBody * ToBt(t.TransformPoint(cp.shape.center), t.rotation());
        cp.localPosition = FromBt(local.getOrigin());
        cp.localRotation = FromBt(local.getRotation());
        if (cp.trigger) {
            bp.triggers.push_back(&cp);
        } else {
            solids.push_back(&cp);
            weighted += cp.localPosition * cp.shape.volume;
            volume += cp.shape.volume;
        }
    }
    // Volume-weighted mean: volumes 1 at x = 0 and 3 at x = 4 put it at x = 3. With no solid
    // volume it is the body's own origin.
    bp.com = volume > 0.0f ? weighted / volume : Vector3::zero();

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    for (ColliderProxy* cp : solids) {
        cp->childIndex = compound->getNumChildShapes();
        // Bullet takes a body's origin as its centre of mass, so children shift by -com: in that
        // example they land at x = -3 and x = 1.
        compound->addChildShape(ToBt(cp->localPosition - bp.com, cp->localRotation),
                                cp->shape.shape());
    }
    bp.solids = std::move(solids);
    btTransform pose = frame * btTransform(btQuaternion::getIdentity(), ToBt(bp.com));
    if (!bp.body) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, compound.get());
        bp.body = std::make_unique<btRigidBody>(info);
        bp.body->setUserPointer(&bp.tag);
        bp.body->setSleepingThresholds(0.1f, 0.1f);
        bp.lastStepPose = pose;
    } else {
        bp.body->setCollisionShape(compound.get());
    }
    // The old compound is let go only now, when the body already points at the new one.
    bp.compound = std::move(compound);
    bp.body->setWorldTransform(pose);
    bp.body->setInterpolationWorldTransform(pose);
    bp.transformVersion = SeenVersion(*bp.rb->transform());

    // Each trigger is an object of its own, because as a child of the compound it would collide
    // like the solids; these flags let it overlap without pushing.
    for (ColliderProxy* cp : bp.triggers) {
        cp->tag = {ObjectKind::AttachedTrigger, cp, &bp};
        cp->object = std::make_unique<btCollisionObject>();
        cp->object->setCollisionShape(cp->shape.shape());
        cp->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        cp->object->setUserPointer(&cp->tag);
        cp->object->setWorldTransform(frame * ToBt(cp->localPosition, cp->localRotation));
        world->addCollisionObject(cp->object.get(), btBroadphaseProxy::DefaultFilter,
                                  btBroadphaseProxy::AllFilter);
        // Bullet skips pairs in which both sides sleep; a trigger kept awake still notices a
        // sleeping body.
        cp->object->forceActivationState(DISABLE_DEACTIVATION);
        cp->inWorld = true;
    }
    bp.needsRebuild = false;
    bp.settingsVersion = 0;  // mass and inertia follow the new shape
    // Joint frames are measured from the centre of mass, which may have moved, so joints on either
    // side are marked out of date as well.
    for (auto& jp : joints)
        if (jp->a == &bp || jp->b == &bp) jp->version = 0;
}

// Copies the Rigidbody's settings onto the Bullet body. The damping depends on dt, so it holds
// only for steps of that length.
void PhysicsWorld::Impl::ApplyBodySettings(BodyProxy& bp, float dt) {
    Rigidbody& rb = *bp.rb;
    btRigidBody& b = *bp.body;
    bp.settingsVersion = rb.settingsVersion_;
    bool wasInWorld = bp.inWorld;
    bool switching = rb.isKinematic_ != bp.kinematic;
    if (switching) TakeOut(bp);  // re-adding re-forms its pairs for its new kind
    bp.kinematic = rb.isKinematic_;

    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (bp.kinematic) {
        // Zero mass makes setMassProps mark the body static, so the flags saved above are written
        // after it to leave it kinematic only.
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        // An empty compound has no extent to take an inertia from, so the mass stands in: mass 2
        // gives (2, 2, 2).
        if (bp.compound->getNumChildShapes() > 0)
            bp.compound->calculateLocalInertia(rb.mass_, inertia);
        else
            inertia.setValue(rb.mass_, rb.mass_, rb.mass_);
        b.setMassProps(rb.mass_, inertia);
        b.setCollisionFlags(flags);
    }
    b.updateInertiaTensor();
    // A change of kind starts from rest, with no displacement left over for PlaceBodies to turn
    // into velocity.
    if (switching) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.setInterpolationWorldTransform(b.getWorldTransform());
        bp.lastStepPose = b.getWorldTransform();
    }
    b.setDamping(BulletDamping(rb.drag_, dt), BulletDamping(rb.angularDrag_, dt));
    // Adding a body to the world gives it the world's gravity unless the flag is set, so this
    // precedes PutIn. setGravity multiplies by the mass set above.
    if (rb.useGravity_ && !bp.kinematic) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(ToBt(gravity));
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    using C = RigidbodyConstraints;
    b.setLinearFactor(
        AxisFactors(rb.constraints_, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
    b.setAngularFactor(
        AxisFactors(rb.constraints_, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
    if (wasInWorld || switching) PutIn(bp);
    if (!bp.kinematic) b.activate(true);
}

// Undoes the centre of mass offset to get the frame trigger positions are stored in, then
// refreshes their broadphase bounds.
void PhysicsWorld::Impl::PlaceAttachedTriggers(BodyProxy& bp) {
    if (bp.triggers.empty()) return;
    btTransform frame =
        bp.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), ToBt(-bp.com));
    for (ColliderProxy* cp : bp.triggers) {
        if (!cp->object) continue;
        cp->object->setWorldTransform(frame * ToBt(cp->localPosition, cp->localRotation));
        world->updateSingleAabb(cp->object.get());
    }
}

// Bodies asleep against one that starts to move: they would hang in the air
// where it was.
void PhysicsWorld::Impl::WakeTouching(const btCollisionObject& body) {
    for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const btCollisionObject* other = manifold->getBody0() == &body   ? manifold->getBody1()
                                         : manifold->getBody1() == &body ? manifold->getBody0()
                                                                         : nullptr;
        if (other) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

// Carries Transform changes and queued Rigidbody requests into Bullet. With forStep false only
// moved Transforms are followed; targets, velocities and impulses stay queued.
void PhysicsWorld::Impl::PlaceBodies(float dt, bool forStep) {
    for (auto& owned : bodies) {
        BodyProxy& bp = *owned;
        Rigidbody& rb = *bp.rb;
        btRigidBody& b = *bp.body;
        const Transform& t = *rb.transform();
        bool moved = MovedSince(t, bp.transformVersion);
        bool target = forStep && (rb.hasMovePosition_ || rb.hasMoveRotation_);
        const btTransform toCom(btQuaternion::getIdentity(), ToBt(bp.com));
        if (moved || target) {
            // Each half of a target stands alone: a position without a rotation keeps the
            // Transform's rotation.
            Vector3 p = rb.hasMovePosition_ && forStep ? rb.movePosition_ : t.position();
            Quaternion q = rb.hasMoveRotation_ && forStep ? rb.moveRotation_ : t.rotation();
            b.setWorldTransform(ToBt(p, q) * toCom);
            // For a kinematic body the jump is motion, measured below; a dynamic one is teleported
            // and gains no velocity.
            if (!bp.kinematic) {
                b.setInterpolationWorldTransform(b.getWorldTransform());
                b.activate(true);
            }
            world->updateSingleAabb(&b);
            bp.transformVersion = SeenVersion(t);
        }
        if (forStep) {
            bp.movedByTarget = target;
            rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
        }
        if (forStep && bp.kinematic) {
            // Its velocity is how far it went since the last step, so it
            // pushes what it sweeps into.
            const btVector3& lin = bp.motion.Between(bp.lastStepPose, b.getWorldTransform(), dt);
            const btVector3& ang = bp.motion.angular;
            // Bullet derives a kinematic body's velocity itself from this pose to the current one,
            // so it must start where the last step ended.
            b.setInterpolationWorldTransform(bp.lastStepPose);
            b.setLinearVelocity(lin);
            b.setAngularVelocity(ang);
            // One that stays put (an intact wall's bricks, a waiting figure)
            // rests, so its bounds are not measured again every step; moving
            // again wakes it, and it wakes the bodies it then touches.
            const bool still = lin.isZero() && ang.isZero();
            const bool resting = b.getActivationState() == ISLAND_SLEEPING;
            if (still != resting) {
                b.forceActivationState(still ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
                if (!still) WakeTouching(b);
            }
        } else if (forStep) {
            // Assigned velocities come first and queued changes add to them: 5 assigned plus 2
            // queued gives 7 on a free axis.
            if (rb.hasVelocity_) b.setLinearVelocity(ToBt(rb.setVelocity_));
            if (rb.hasAngularVelocity_) b.setAngularVelocity(ToBt(rb.setAngularVelocity_));
            btVector3 dv = ToBt(rb.pendingDeltaV_) * b.getLinearFactor();
            btVector3 dw = (b.getInvInertiaTensorWorld() * ToBt(rb.pendingTorqueImpulse_) +
                            ToBt(rb.pendingDeltaW_)) *
                           b.getAngularFactor();
            b.setLinearVelocity(b.getLinearVelocity() + dv);
            b.setAngularVelocity(b.getAngularVelocity() + dw);
            if (rb.wantWake_) b.activate(true);
            // Checked after waking, so sleep wins when both were asked for, and it cancels the
            // velocities just applied.
            if (rb.wantSleep_) {
                b.setLinearVelocity(btVector3(0, 0, 0));
                b.setAngularVelocity(btVector3(0, 0, 0));
                b.forceActivationState(ISLAND_SLEEPING);
            }
        }
        // Cleared for kinematic bodies too, so impulses they ignored do not burst out once they
        // turn dynamic.
        if (forStep) {
            rb.hasVelocity_ = rb.hasAngularVelocity_ = false;
            rb.pendingDeltaV_ = rb.pendingDeltaW_ = rb.pendingTorqueImpulse_ = Vector3::zero();
            rb.wantWake_ = rb.wantSleep_ = false;
        }
        PlaceAttachedTriggers(bp);
    }
}

// Runs after the step. Recording the Transform versions after writing keeps PlaceBodies from
// taking these writes for moves by the game.
void PhysicsWorld::Impl::WriteBack() {
    // Only bodies that moved are written, parents first: writing a parent
    // moves its children's Transforms.
    std::vector<BodyWrite>& order = writeOrder;
    order.clear();
    for (auto& bp : bodies) {
        const btRigidBody& b = *bp->body;
        // Kept for every body, written or not: the next step measures kinematic motion from here.
        bp->lastStepPose = b.getWorldTransform();
        // A kinematic body that followed its own Transform has nothing to write back; one sent to
        // a target does. A sleeping dynamic body is left alone.
        if (bp->kinematic ? bp->movedByTarget : b.isActive())
            order.push_back({Depth(bp->rb->transform()), order.size(), bp.get()});
    }
    // Equal depths keep the bodies' order.
    std::sort(order.begin(), order.end(), [](const BodyWrite& x, const BodyWrite& y) {
        return x.depth != y.depth ? x.depth < y.depth : x.index < y.index;
    });
    for (const BodyWrite& write : order) {
        BodyProxy& bp = *write.body;
        btRigidBody& b = *bp.body;
        // Back from the centre of mass to the object's origin: with com at x = 3, an unrotated
        // body at x = 10 gives x = 7.
        btTransform pose =
            b.getWorldTransform() * btTransform(btQuaternion::getIdentity(), ToBt(-bp.com));
        Transform& t = *bp.rb->transform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()).normalized());
        // Its colliders moved with it: not a change to react to.
        bp.transformVersion = SeenVersion(t);
        for (ColliderProxy* cp : bp.solids)
            cp->transformVersion = SeenVersion(*cp->collider->transform());
        for (ColliderProxy* cp : bp.triggers)
            cp->transformVersion = SeenVersion(*cp->collider->transform());
        bp.movedByTarget = false;
    }
}

}  // namespace engine
