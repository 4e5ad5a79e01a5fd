// Joints on the Bullet side: a constraint is built once both bodies exist,
// with its rest pose taken from the bodies' poses at that moment.

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/world_impl.h"

namespace engine {

using namespace detail;

namespace {
// A world frame at the pivot with the given first axis (and second, when usable).
btTransform WorldFrame(btVector3 pivot, btVector3 first, btVector3 second, int firstColumn) {
    // The first axis must not be zero, which SyncJoints ensures. The second loses its part along
    // the first, leaving a perpendicular one.
    first.normalize();
    btVector3 b = second - first * first.dot(second);
    // Nearly parallel axes leave nothing to normalize, as for a hinge about y with (0, 1, 0) as
    // its second axis, so Bullet picks any perpendicular pair.
    if (b.length2() < 1e-8f) {
        btVector3 c;
        btPlaneSpace1(first, b, c);
    }
    b.normalize();
    btVector3 c = first.cross(b);
    // Bullet's hinge turns about the frame's z; its cone twists about x.
    btMatrix3x3 basis;
    // setValue takes rows, so each axis is spread down a column. Both column orders form a
    // right-handed basis.
    if (firstColumn == 2)
        basis.setValue(b.x(), c.x(), first.x(), b.y(), c.y(), first.y(), b.z(), c.z(), first.z());
    else
        basis.setValue(first.x(), b.x(), c.x(), first.y(), b.y(), c.y(), first.z(), b.z(), c.z());
    return btTransform(basis, pivot);
}

float Radians(float degrees) {
    return degrees * Mathf::Deg2Rad;
}
}  // namespace

void PhysicsWorld::Impl::DestroyJoint(JointProxy& jp) {
    // The world keeps a bare pointer to the constraint, so it has to be removed there before it is
    // freed.
    if (jp.constraint) world->removeConstraint(jp.constraint.get());
    jp.constraint.reset();
    jp.a = jp.b = nullptr;
    jp.builtA = jp.builtB = nullptr;
}

void PhysicsWorld::Impl::SyncJoints() {
    for (auto& owned : joints) {
        JointProxy& jp = *owned;
        Joint& j = *jp.joint;
        Rigidbody* own = j.GetComponent<Rigidbody>();
        BodyProxy* a = own && own->world_ == &owner ? own->proxy_ : nullptr;
        Rigidbody* other = j.connectedBody();
        BodyProxy* b = other && other->world_ == &owner ? other->proxy_ : nullptr;
        // Without a connected body the joint holds its body to a fixed point in the world. With
        // one, it waits until that body is built in this same world, and a body cannot be joined
        // to itself.
        bool ready = a && a->body && (!other || (b && b->body && b != a));
        if (!ready) {
            DestroyJoint(jp);
            continue;
        }
        // The built body pointers are compared as well as the version, since a recreated body
        // would leave the constraint pointing at the old one.
        if (jp.constraint && jp.version == j.version_ && jp.builtA == a->body.get() &&
            jp.builtB == (b ? b->body.get() : nullptr))
            continue;
        DestroyJoint(jp);

        const Transform& t = *j.transform();
        btVector3 pivot = ToBt(t.TransformPoint(j.anchor()));
        btVector3 axis = ToBt(t.TransformDirection(j.axis()));
        if (axis.length2() < 1e-8f) axis = btVector3(1, 0, 0);
        btRigidBody& ra = *a->body;
        if (auto* hinge = dynamic_cast<HingeJoint*>(&j)) {
            btTransform w = WorldFrame(pivot, axis, btVector3(0, 1, 0), 2);
            // The same world frame is expressed in each body's space, so the bodies' current poses
            // become the rest pose.
            btTransform fa = ra.getWorldTransform().inverse() * w;
            std::unique_ptr<btHingeConstraint> c;
            if (b)
                c = std::make_unique<btHingeConstraint>(
                    ra, *b->body, fa, b->body->getWorldTransform().inverse() * w, false);
            else
                c = std::make_unique<btHingeConstraint>(ra, fa, false);
            if (hinge->useLimits())
                c->setLimit(Radians(hinge->limits().min), Radians(hinge->limits().max));
            jp.constraint = std::move(c);
        } else if (auto* cj = dynamic_cast<CharacterJoint*>(&j)) {
            btVector3 swing = ToBt(t.TransformDirection(cj->swingAxis()));
            btTransform w = WorldFrame(pivot, axis, swing, 0);
            btTransform fa = ra.getWorldTransform().inverse() * w;
            std::unique_ptr<btConeTwistConstraint> c;
            if (b)
                c = std::make_unique<btConeTwistConstraint>(
                    ra, *b->body, fa, b->body->getWorldTransform().inverse() * w);
            else
                c = std::make_unique<btConeTwistConstraint>(ra, fa);
            // Bullet's first swing span turns about the frame's z, the second about y.
            float twist = std::max(std::fabs(cj->lowTwistLimit().limit),
                                   std::fabs(cj->highTwistLimit().limit));
            // The cone has a single twist span for both directions, so the wider limit is used:
            // -20 and 70 allow 70 each way. Each span is at least 1 degree, even when the limit is
            // 0.
            c->setLimit(Radians(std::max(cj->swing2Limit().limit, 1.0f)),
                        Radians(std::max(cj->swing1Limit().limit, 1.0f)),
                        Radians(std::max(twist, 1.0f)));
            jp.constraint = std::move(c);
        } else {
            continue;
        }
        world->addConstraint(jp.constraint.get(), true);  // joined bodies pass through each other
        jp.a = a;
        jp.b = b;
        jp.builtA = a->body.get();
        jp.builtB = b ? b->body.get() : nullptr;
        jp.version = j.version_;
        // Sleeping bodies would not respond to the new constraint, so both are woken.
        ra.activate(true);
        if (b) b->body->activate(true);
    }
}

}  // namespace engine
