// Pairs with a trigger on one side only need to know whether the shapes
// overlap: no contact points, no penetration depth. Bullet would otherwise
// build full contact manifolds for them every step, and deep overlaps (a body
// well inside a trigger zone) send it through its costly penetration solver.
// Convex shapes (and bodies made of them) are tested here with a plain
// distance query; anything with a triangle mesh takes Bullet's usual path.

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <cstring>

#include "engine/physics/detail/world_impl.h"

namespace engine::detail {

namespace {
struct Leaf {
    const btConvexShape* shape;
    btTransform pose;
    int index;
};

// The convex parts of an object with their world poses; false when a part
// is not convex.
bool CollectLeaves(const btCollisionObject* object, std::vector<Leaf>& out) {
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btCollisionShape* child = compound->getChildShape(i);
            if (!child->isConvex()) return false;
            out.push_back({static_cast<const btConvexShape*>(child),
                           pose * compound->getChildTransform(i), i});
        }
        return true;
    }
    if (!shape->isConvex()) return false;
    out.push_back({static_cast<const btConvexShape*>(shape), pose, -1});
    return true;
}

bool Overlap(const Leaf& a, const Leaf& b) {
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = b.pose.getOrigin() - a.pose.getOrigin();
    // Measured between the shapes' cores: overlapping cores overlap for sure.
    if (!btGjkEpaSolver2::Distance(a.shape, a.pose, b.shape, b.pose, guess, result)) return true;
    return result.distance <= a.shape->getMargin() + b.shape->getMargin();
}

bool IsTrigger(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

bool SamePose(const btTransform& x, const btTransform& y) {
    const btMatrix3x3& bx = x.getBasis();
    const btMatrix3x3& by = y.getBasis();
    for (int row = 0; row < 3; ++row)
        if (std::memcmp(bx[row].m_floats, by[row].m_floats, 3 * sizeof(btScalar)) != 0)
            return false;
    return std::memcmp(x.getOrigin().m_floats, y.getOrigin().m_floats, 3 * sizeof(btScalar)) == 0;
}

// Records the touching parts of a trigger pair; false when the pair needs
// Bullet's own narrow phase.
bool RecordTouches(TriggerTouchDispatcher& dispatcher, const btCollisionObject* a,
                   const btCollisionObject* b) {
    auto [it, added] = dispatcher.remembered.try_emplace({a, b});
    TriggerTouchDispatcher::Remembered& memo = it->second;
    const btTransform& poseA = a->getWorldTransform();
    const btTransform& poseB = b->getWorldTransform();
    if (!added && SamePose(memo.poseA, poseA) && SamePose(memo.poseB, poseB)) {
        if (!memo.convex) return false;
        for (const auto& [indexA, indexB] : memo.touching)
            dispatcher.touches.push_back({a, indexA, b, indexB});
        return true;
    }
    memo.poseA = poseA;
    memo.poseB = poseB;
    memo.touching.clear();
    thread_local std::vector<Leaf> leavesA, leavesB;
    leavesA.clear();
    leavesB.clear();
    memo.convex = CollectLeaves(a, leavesA) && CollectLeaves(b, leavesB);
    if (!memo.convex) return false;
    for (const Leaf& la : leavesA)
        for (const Leaf& lb : leavesB)
            if (Overlap(la, lb)) {
                dispatcher.touches.push_back({a, la.index, b, lb.index});
                memo.touching.emplace_back(la.index, lb.index);
            }
    return true;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if ((IsTrigger(a) || IsTrigger(b)) && !pair.m_algorithm) {
        // Asked whether resting or not: an overlap has no contact points that
        // could be kept while both sides sleep.
        if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return;
        if (RecordTouches(static_cast<TriggerTouchDispatcher&>(dispatcher), a, b)) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}
}  // namespace

TriggerTouchDispatcher::TriggerTouchDispatcher(btCollisionConfiguration* config)
    : btCollisionDispatcher(config) {
    setNearCallback(NearCallback);
}

}  // namespace engine::detail
