// Bullet's broadphase and bounds refresh with their commonest case made
// cheap. Each step Bullet re-measures every awake object, static triggers
// included, and hands the bounds to the broadphase, whose tree leaves are
// padded: bounds that still fit inside their leaf change nothing but the
// broadphase's record of when the object was last seen. That record is kept
// exactly as Bullet keeps it (the order of its lists decides which tree an
// object is filed in, and so the order pairs are found in), so the
// simulation does not change by a bit.

#include "engine/physics/detail/world_impl.h"

namespace engine::detail {

namespace {
// The leaf's padded volume holds the bounds (and so overlaps them); false
// for bounds that are not numbers.
bool Holds(const btDbvtVolume& leaf, const btVector3& lo, const btVector3& hi) {
    for (int i = 0; i < 3; ++i)
        if (!(leaf.Mins()[i] <= lo[i] && leaf.Maxs()[i] >= hi[i] && lo[i] <= hi[i])) return false;
    return true;
}

void Unlink(btDbvtProxy* proxy, btDbvtProxy*& list) {
    if (proxy->links[0])
        proxy->links[0]->links[1] = proxy->links[1];
    else
        list = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
}

void LinkFirst(btDbvtProxy* proxy, btDbvtProxy*& list) {
    proxy->links[0] = nullptr;
    proxy->links[1] = list;
    if (list) list->links[0] = proxy;
    list = proxy;
}
}  // namespace

void Broadphase::setAabb(btBroadphaseProxy* handle, const btVector3& aabbMin,
                         const btVector3& aabbMax, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(handle);
    if (proxy->stage == STAGECOUNT || !Holds(proxy->leaf->volume, aabbMin, aabbMax)) {
        btDbvtBroadphase::setAabb(handle, aabbMin, aabbMax, dispatcher);
        return;
    }
    // What Bullet does for an object still inside its leaf: count the call,
    // note the bounds and move the object to the front of this stage's list.
    ++m_updates_call;
    Unlink(proxy, m_stageRoots[proxy->stage]);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->stage = m_stageCurrent;
    LinkFirst(proxy, m_stageRoots[m_stageCurrent]);
}

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {}

// As Bullet's own, but a static collider that has not moved since its bounds
// were last measured hands the broadphase those same bounds again instead of
// measuring its shape anew.
void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
        auto* tag = static_cast<ObjectTag*>(object->getUserPointer());
        if (tag && tag->kind == ObjectKind::StaticCollider && tag->collider->boundsMeasured) {
            btBroadphaseProxy* proxy = object->getBroadphaseHandle();
            const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
            m_broadphasePairCache->setAabb(proxy, lo, hi, m_dispatcher1);
            continue;
        }
        updateSingleAabb(object);
        if (tag && tag->kind == ObjectKind::StaticCollider) tag->collider->boundsMeasured = true;
    }
}

}  // namespace engine::detail
