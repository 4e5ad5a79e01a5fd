/*
 * Builds navigation meshes from simple quads and boxes, then checks path finding, nearest-point
 * sampling, scene-wide queries and agents that walk. The geometry helpers fill a NavMeshSources,
 * from which NavMesh::Build makes the mesh. One level is built for the whole suite and shared by
 * the tests, while the runtime is reset around each of them. Scene queries and agents find the
 * mesh through Navigation::SetNavMesh, so those tests register the level with their scene first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {

// A quad as two triangles wound to face `normal` (clockwise seen from the front).
void AddQuad(std::vector<Vector3>& v, std::vector<uint32_t>& idx, Vector3 a, Vector3 b, Vector3 c,
             Vector3 d, Vector3 normal) {
    // Indices start after the vertices already present, so several quads can share one pair of
    // arrays.
    uint32_t base = static_cast<uint32_t>(v.size());
    v.insert(v.end(), {a, b, c, d});
    // The corners must run around the quad in order. The cross product of two edges shows which
    // way they run; if it points against the normal, the second and third index of each triangle
    // are swapped.
    bool front = Vector3::Dot(Vector3::Cross(b - a, c - a), normal) > 0.0f;
    if (front)
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

void AddFloor(NavMeshSources& s, float x0, float x1, float z0, float z1) {
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
    // The first edge runs along +Z and the cross product points to +Y, so this order already faces
    // up.
    AddQuad(v, idx, {x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, Vector3::up());
    s.AddTriangles(v, idx);
}

// A closed box without a bottom: top and four sides.
void AddBox(NavMeshSources& s, Vector3 lo, Vector3 hi) {
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
    AddQuad(v, idx, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z},
            Vector3::up());
    AddQuad(v, idx, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z},
            Vector3::back());
    // These corners run as on the back face, so their cross product points to -Z. AddQuad finds
    // that it opposes forward and turns the winding round.
    AddQuad(v, idx, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z},
            Vector3::forward());
    AddQuad(v, idx, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z},
            Vector3::left());
    AddQuad(v, idx, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z},
            Vector3::right());
    s.AddTriangles(v, idx);
}

// A 20 x 20 floor with a wall across its middle (x -6..6) and an island
// beyond a 20-unit gap.
std::shared_ptr<NavMesh> BuildLevel() {
    NavMeshSources s;
    AddFloor(s, -10, 10, -10, 10);
    // The wall leaves 4 units of floor free at each end, so there is a way around it on both
    // sides.
    AddBox(s, {-6, 0, -0.5f}, {6, 1.5f, 0.5f});
    AddFloor(s, 30, 40, -5, 5);
    return NavMesh::Build(s);
}

float PathLength(const NavMeshPath& p) {
    float total = 0.0f;
    // Starting at 1 makes an empty path or a single corner give a length of 0.
    for (size_t i = 1; i < p.corners.size(); ++i)
        total += Vector3::Distance(p.corners[i - 1], p.corners[i]);
    return total;
}

bool CrossesWall(Vector3 a, Vector3 b) {
    // The leg is tested at 101 evenly spaced points. Even a leg of 20 units gives steps of 0.2,
    // well below the wall's thickness of 1, though a short cut across a corner can slip between
    // two points.
    for (int k = 0; k <= 100; ++k) {
        Vector3 p = Vector3::Lerp(a, b, k / 100.0f);
        // The comparisons are strict, so a path may touch the faces of the wall without counting
        // as crossing it.
        if (std::abs(p.x) < 6.0f && std::abs(p.z) < 0.5f) return true;
    }
    return false;
}

class NavMeshTest : public ::testing::Test {
  protected:
    // The mesh is built once for the suite. Tests should only query it, since a change would carry
    // over into the tests after it.
    static void SetUpTestSuite() { level = BuildLevel(); }
    static void TearDownTestSuite() { level.reset(); }
    void SetUp() override {
        Runtime::ResetForTests();
        // A fatal failure in SetUp makes gtest skip the test body, so no test dereferences a null
        // level.
        ASSERT_NE(level, nullptr);
    }
    void TearDown() override { Runtime::ResetForTests(); }
    static inline std::shared_ptr<NavMesh> level;
};

}  // namespace

TEST_F(NavMeshTest, PathGoesAroundTheWall) {
    NavMeshPath path;
    ASSERT_TRUE(level->CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // A path with a bend has at least three corners: the start, one turning point and the end.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(Vector3::Distance(path.corners.front(), {0, 0, -5}), 0.2f);
    EXPECT_LT(Vector3::Distance(path.corners.back(), {0, 0, 5}), 0.2f);
    // Around the end of the wall: at least 2 x sqrt(6^2 + 5^2).
    EXPECT_GT(PathLength(path), 15.5f);
    for (size_t i = 1; i < path.corners.size(); ++i)
        EXPECT_FALSE(CrossesWall(path.corners[i - 1], path.corners[i])) << "leg " << i;
}

TEST_F(NavMeshTest, OpenGroundGivesAStraightPath) {
    NavMeshPath path;
    ASSERT_TRUE(level->CalculatePath({-8, 0, -8}, {-8, 0, 8}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // At x = -8 the line passes the wall's end at -6 with room to spare, so only the start and the
    // end remain.
    EXPECT_EQ(path.corners.size(), 2u);
}

TEST_F(NavMeshTest, UnreachableTargetGivesAPartialPath) {
    NavMeshPath path;
    // A partial path also returns true, so a caller that needs to arrive must look at the status
    // as well.
    EXPECT_TRUE(level->CalculatePath({0, 0, -5}, {35, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    // This has to be fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(path.corners.empty());
    // It ends at the edge of the start's floor, not on the island.
    EXPECT_LE(path.corners.back().x, 10.0f);
}

TEST_F(NavMeshTest, TargetOffTheMeshGivesAnInvalidPath) {
    NavMeshPath path;
    EXPECT_FALSE(level->CalculatePath({0, 0, -5}, {100, 40, 100}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_FALSE(level->CalculatePath({100, 40, 100}, {0, 0, -5}, path));
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinReach) {
    struct Case {
        Vector3 from;
        float reach;
        bool found;
    };
    // The point at x = 12 is 2 units from the floor's edge and still finds it within 3, while x =
    // 20 lies 10 units from either floor.
    const Case cases[] = {
        {{3, 1, 3}, 2.0f, true},     // above the floor
        {{3, 5, 3}, 0.5f, false},    // too high for the reach
        {{12, 0, 0}, 3.0f, true},    // beside the floor's edge
        {{0, 0.2f, 0}, 2.0f, true},  // inside the wall
        {{20, 0, 0}, 3.0f, false},   // over the gap
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(level->SamplePosition(c.from, hit, c.reach), c.found)
            << c.from.x << "," << c.from.z;
        EXPECT_EQ(hit.hit, c.found);
        // After a miss only the hit flag is checked, not the distance or position.
        if (!c.found) continue;
        EXPECT_LE(hit.distance, c.reach);
        EXPECT_NEAR(hit.distance, Vector3::Distance(hit.position, c.from), 1e-4f);
        EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    }
    NavMeshHit hit;
    level->SamplePosition({3, 1, 3}, hit, 2.0f);
    EXPECT_NEAR(hit.position.x, 3.0f, 0.05f);
    EXPECT_NEAR(hit.position.z, 3.0f, 0.05f);
    level->SamplePosition({12, 0, 0}, hit, 3.0f);
    EXPECT_LT(hit.position.x, 10.0f - 0.3f);  // the edge is kept an agent's radius away
    level->SamplePosition({0, 0.2f, 0}, hit, 2.0f);
    // The nearest walkable point to the middle of the wall lies beyond one of its long faces, at z
    // = -0.5 or 0.5.
    EXPECT_GE(std::abs(hit.position.z), 0.5f);
}

TEST_F(NavMeshTest, BuildsFromMeshesOnObjects) {
    auto floor = std::make_shared<Mesh>();
    std::vector<uint32_t> idx;
    AddQuad(floor->vertices, idx, {-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, Vector3::up());
    floor->SetTriangles(idx);
    GameObject* root = GameObject::Create("level");
    GameObject* tile = GameObject::Create("tile", &root->transform());
    tile->AddComponent<MeshFilter>()->mesh = floor;
    tile->transform().SetPosition({50, 3, 0});
    // The 2 x 2 quad becomes 10 x 10 around (50, 3, 0), covering x 45 to 55 and z -5 to 5. The
    // sample at (52, 3.5, 2) finds it only if the world transform is applied to the vertices.
    tile->transform().SetLocalScale({5, 1, 5});

    NavMeshSources sources;
    // The root has no mesh itself, so both triangles must come from its child.
    sources.AddObject(*root);
    EXPECT_EQ(sources.triangleCount(), 2);
    std::shared_ptr<NavMesh> mesh = NavMesh::Build(sources);
    ASSERT_NE(mesh, nullptr);
    NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition({52, 3.5f, 2}, hit, 1.0f));
    EXPECT_NEAR(hit.position.y, 3.0f, 0.15f);
}

TEST_F(NavMeshTest, NothingToBuildFromIsReported) {
    LogCapture log;
    EXPECT_EQ(NavMesh::Build(NavMeshSources{}), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(NavMeshTest, QueriesUseTheActiveScenesMesh) {
    GameObject::Create("anchor");  // makes sure a scene is active
    NavMeshPath path;
    NavMeshHit hit;
    // Without a mesh on the active scene the queries return false.
    EXPECT_FALSE(Navigation::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_FALSE(Navigation::SamplePosition({0, 0, -5}, hit, 1.0f));
    Navigation::SetNavMesh(*SceneManager::GetActiveScene(), level);
    EXPECT_TRUE(Navigation::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(Navigation::SamplePosition({0, 0, -5}, hit, 1.0f));
}

TEST_F(NavMeshTest, AgentThatNeitherMovesNorTurnsLeavesItsObjectToTheGame) {
    GameObject* host = GameObject::Create("host");
    Navigation::SetNavMesh(*host->scene(), level);
    host->transform().SetPosition({0, 0, -5});
    auto* agent = host->AddComponent<NavMeshAgent>();
    agent->updatePosition = false;
    agent->updateRotation = false;
    // Warp puts the agent on the mesh before a destination is asked for.
    ASSERT_TRUE(agent->Warp(host->transform().position()));
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_GE(agent->path().corners.size(), 3u);
    for (int i = 0; i < 120; ++i)
        Runtime::Tick(1.0f / 60.0f);
    // 120 ticks are 2 s with a complete path at hand. The comparison is exact because the agent
    // must not write to the transform at all.
    EXPECT_EQ(host->transform().position(), Vector3(0, 0, -5));
    EXPECT_EQ(host->transform().rotation(), Quaternion::identity());
    EXPECT_FALSE(agent->SetDestination({100, 40, 100}));
    // A destination that fails also drops the path that was set before it.
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavMeshTest, AgentWalksItsPathWhenAllowed) {
    GameObject* host = GameObject::Create("walker");
    Navigation::SetNavMesh(*host->scene(), level);
    host->transform().SetPosition({0, 0, -5});
    auto* agent = host->AddComponent<NavMeshAgent>();
    agent->speed = 5.0f;
    agent->angularSpeed = 720.0f;
    ASSERT_TRUE(agent->Warp({0, 0, -5}));
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    bool turned = false;
    // The way is about 15.6 units, a little over 3 s at speed 5. The limit of 600 ticks, or 10 s,
    // keeps an agent that is stuck from looping forever.
    for (int i = 0; i < 600 && agent->hasPath(); ++i) {
        Runtime::Tick(1.0f / 60.0f);
        // The flag remembers a turn from any frame, so the final heading does not matter.
        turned = turned || host->transform().rotation() != Quaternion::identity();
        EXPECT_FALSE(std::abs(host->transform().position().x) < 6.0f &&
                     std::abs(host->transform().position().z) < 0.5f);
    }
    // The loop can also end at its limit; this tells an arrival from a timeout.
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(Vector3::Distance(host->transform().position(), {0, 0, 5}), 0.2f);
    EXPECT_TRUE(turned);
}
