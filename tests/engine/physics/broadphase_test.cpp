// The engine's broadphase must leave Bullet's own state exactly as Bullet's
// broadphase would: the same pairs in the same order, the same tree leaves
// and the same record of when each object was last seen. Both are driven
// through the same steps of objects resting, creeping inside their padded
// leaves, moving out of them and jumping away.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/detail/world_impl.h"

namespace physics_test {
namespace {

struct Box {
    btVector3 lo, hi;
};

// Everything of a broadphase that later steps or pair finding read.
std::string Describe(btDbvtBroadphase& bp, const std::vector<btBroadphaseProxy*>& proxies) {
    std::ostringstream out;
    out << std::hexfloat;
    for (btBroadphaseProxy* handle : proxies) {
        auto* p = static_cast<btDbvtProxy*>(handle);
        out << "proxy " << p->m_uniqueId << " stage " << p->stage << " leaf";
        for (int i = 0; i < 3; ++i)
            out << ' ' << p->leaf->volume.Mins()[i] << ' ' << p->leaf->volume.Maxs()[i] << ' '
                << p->m_aabbMin[i] << ' ' << p->m_aabbMax[i];
        out << '\n';
    }
    for (int s = 0; s <= btDbvtBroadphase::STAGECOUNT; ++s) {
        out << "stage " << s << ':';
        for (btDbvtProxy* p = bp.m_stageRoots[s]; p; p = p->links[1])
            out << ' ' << p->m_uniqueId;
        out << '\n';
    }
    out << "pairs:";
    const btBroadphasePairArray& pairs = bp.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        out << ' ' << pairs[i].m_pProxy0->m_uniqueId << '-' << pairs[i].m_pProxy1->m_uniqueId;
    out << "\nupdates " << bp.m_updates_call << ' ' << bp.m_updates_done << " leaves "
        << bp.m_sets[0].m_leaves << ' ' << bp.m_sets[1].m_leaves;
    return out.str();
}

TEST(BroadphaseTest, KeepsBulletsStateExactlyThroughRestingCreepingAndJumping) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase bullet;
    engine::detail::Broadphase ours;
    std::vector<btBroadphaseProxy*> theirs, mine;
    std::vector<Box> boxes;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-20.0f, 20.0f), size(0.2f, 3.0f);
    for (int i = 0; i < 60; ++i) {
        btVector3 lo(place(random), place(random) * 0.1f, place(random));
        btVector3 hi = lo + btVector3(size(random), size(random), size(random));
        boxes.push_back({lo, hi});
        theirs.push_back(
            bullet.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, &dispatcher));
        mine.push_back(ours.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, &dispatcher));
    }
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_real_distribution<float> creep(-0.02f, 0.02f), jump(-5.0f, 5.0f);
    for (int step = 0; step < 300; ++step) {
        for (size_t i = 0; i < boxes.size(); ++i) {
            const int k = kind(random);
            if (k <= 2) continue;  // asleep: not refreshed this step
            btVector3 move(0, 0, 0);
            if (k == 7 || k == 8) move = btVector3(creep(random), creep(random), creep(random));
            if (k == 9) move = btVector3(jump(random), jump(random), jump(random));
            boxes[i].lo += move;
            boxes[i].hi += move;
            bullet.setAabb(theirs[i], boxes[i].lo, boxes[i].hi, &dispatcher);
            ours.setAabb(mine[i], boxes[i].lo, boxes[i].hi, &dispatcher);
        }
        bullet.calculateOverlappingPairs(&dispatcher);
        ours.calculateOverlappingPairs(&dispatcher);
        ASSERT_EQ(Describe(ours, mine), Describe(bullet, theirs)) << "after step " << step;
    }
    EXPECT_GT(bullet.getOverlappingPairCache()->getNumOverlappingPairs(), 0);
    for (size_t i = 0; i < boxes.size(); ++i) {
        bullet.destroyProxy(theirs[i], &dispatcher);
        ours.destroyProxy(mine[i], &dispatcher);
    }
}

}  // namespace
}  // namespace physics_test
