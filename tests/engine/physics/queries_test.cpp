// Ray casts, sphere casts and overlaps: layer masks, triggers, mesh floors.

#include <algorithm>

#include "engine/render/mesh.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// These are layer indices, not masks. Objects take the index itself, while a query needs
// Layers::Bit(kFloor).
constexpr int kFloor = 8;
constexpr int kWall = 9;

// Along +x from the origin: a trigger (Floor layer) at 3, a box (Floor) at 6,
// a box (Wall) at 9, a box on "Ignore Raycast" at 12. Nothing is stepped:
// queries see objects created this frame.
class QueryTest : public PhysicsTest {
  protected:
    // Each box has side 1, so its near face lies half a unit before its centre: 2.5, 5.5, 8.5 and
    // 11.5. The distances expected below rest on these numbers.
    void SetUp() override {
        PhysicsTest::SetUp();
        // The trailing true makes this a trigger. It shares its layer with floorBox, so a test can
        // separate the two by trigger handling alone.
        trigger = Box(Object("trigger", Vector3(3, 0, 0), kFloor), Vector3::one(), true);
        floorBox = Box(Object("floorBox", Vector3(6, 0, 0), kFloor), Vector3::one());
        wallBox = Box(Object("wallBox", Vector3(9, 0, 0), kWall), Vector3::one());
        hidden =
            Box(Object("hidden", Vector3(12, 0, 0), Physics::IgnoreRaycastLayer), Vector3::one());
    }
    Collider* trigger = nullptr;
    Collider* floorBox = nullptr;
    Collider* wallBox = nullptr;
    Collider* hidden = nullptr;
};

struct MaskCase {
    const char* label;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    // Must not be null: the test reads its first character to decide whether a hit is expected.
    const char* first;  // nearest hit along +x, or "" for none
};

class QueryMaskTest : public QueryTest, public ::testing::WithParamInterface<MaskCase> {
  protected:
    // A miss leaves no collider, which becomes "" here and so compares equal to the table's entry
    // for no hit.
    static std::string Name(Collider* c) { return c ? c->gameObject()->name() : ""; }
};

TEST_P(QueryMaskTest, EveryCastHonoursMaskAndTriggers) {
    const MaskCase& c = GetParam();
    RaycastHit hit;
    bool any =
        Physics::Raycast(Vector3::zero(), Vector3::right(), hit, INFINITY, c.mask, c.triggers);
    EXPECT_EQ(any, *c.first != '\0');
    EXPECT_EQ(Name(hit.collider), c.first) << "Raycast";

    // The sphere starts clear of the boxes and touches the first one 0.2 earlier than the ray
    // would, at 2.3 instead of 2.5 for the trigger. The return value is not checked, so a miss
    // shows as a null collider.
    RaycastHit sphereHit;
    Physics::SphereCast(Vector3(0, 0, 0), 0.2f, Vector3::right(), sphereHit, 100.0f, c.mask,
                        c.triggers);
    EXPECT_EQ(Name(sphereHit.collider), c.first) << "SphereCast";

    auto all = Physics::RaycastAll(Vector3::zero(), Vector3::right(), 100.0f, c.mask, c.triggers);
    // Taking the front element as the nearest hit requires RaycastAll to return its hits sorted by
    // distance.
    EXPECT_EQ(all.empty() ? "" : Name(all.front().collider), c.first) << "RaycastAll";
    // The nearest hit alone would not reveal a wrong collider further along, so the whole list is
    // checked against the mask.
    for (const RaycastHit& h : all)
        EXPECT_TRUE(c.mask & Layers::Bit(h.collider->gameObject()->layer()));
}

// The explicit IgnoreRaycast mask must still find the hidden box, since that layer is left out by
// default and not barred. Labels become part of the test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Masks, QueryMaskTest,
    ::testing::Values(
        MaskCase{"FloorWithTriggers", Layers::Bit(kFloor), QueryTriggerInteraction::Collide,
                 "trigger"},
        MaskCase{"FloorIgnoringTriggers", Layers::Bit(kFloor), QueryTriggerInteraction::Ignore,
                 "floorBox"},
        MaskCase{"WallOnly", Layers::Bit(kWall), QueryTriggerInteraction::Collide, "wallBox"},
        MaskCase{"Nothing", 0u, QueryTriggerInteraction::Collide, ""},
        MaskCase{"IgnoreRaycastOnly", Layers::Bit(Physics::IgnoreRaycastLayer),
                 QueryTriggerInteraction::Collide, "hidden"},
        MaskCase{"UnusedLayer", Layers::Bit(20), QueryTriggerInteraction::Collide, ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(QueryTest, RaycastReportsPointNormalDistance) {
    RaycastHit hit;
    // The direction has length 2, yet the distance must come out in world units: 8.5 to the wall's
    // near face, not 4.25 direction lengths. The start is raised by 0.2 so that the hit point's y
    // is tested too.
    ASSERT_TRUE(
        Physics::Raycast(Vector3(0, 0.2f, 0), Vector3(2, 0, 0), hit, 100.0f, Layers::Bit(kWall)));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(hit.point, Vector3(8.5f, 0.2f, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform, wallBox->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The near face is at 8.5, so a ray of length 8.4 ends just before it.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::right(), 8.4f, Layers::Bit(kWall)))
        << "short of the wall";
}

TEST_F(QueryTest, DefaultsSkipIgnoreRaycastAndFollowGlobalTriggerSetting) {
    // With no mask given, the box on the ignored layer at 12 must be missing although the ray
    // passes through it. The names are compared in order, nearest first.
    auto all = Physics::RaycastAll(Vector3::zero(), Vector3::right());
    std::vector<std::string> names;
    for (auto& h : all)
        names.push_back(h.collider->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"trigger", "floorBox", "wallBox"}));
    // Queries that name no trigger mode follow this setting, so the next ray passes the trigger at
    // 3 and stops at floorBox.
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::right(), hit));
    EXPECT_EQ(hit.collider, floorBox);
}

TEST_F(QueryTest, OverlapAndCheckSphereHonourMaskAndTriggers) {
    // A sphere of radius 4.6 around (6, 0, 0) reaches the trigger, floorBox and wallBox.
    Vector3 c(6, 0, 0);
    // The sphere spans x from 1.4 to 10.6, and the hidden box begins at 11.5. Comparing vectors
    // also fixes the order of the results, not just their content.
    EXPECT_EQ(Physics::OverlapSphere(c, 4.6f),
              (std::vector<Collider*>{trigger, floorBox, wallBox}));
    EXPECT_EQ(Physics::OverlapSphere(c, 4.6f, Layers::Bit(kFloor), QueryTriggerInteraction::Ignore),
              (std::vector<Collider*>{floorBox}));
    EXPECT_EQ(Physics::OverlapSphere(c, 4.6f, Layers::Bit(kWall)),
              (std::vector<Collider*>{wallBox}));
    EXPECT_TRUE(Physics::OverlapSphere(c, 4.6f, Layers::Bit(7)).empty());
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 5, 0), 1.0f).empty());

    EXPECT_TRUE(Physics::CheckSphere(Vector3(3, 0, 0), 0.1f, Layers::Bit(kFloor)));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(3, 0, 0), 0.1f, Layers::Bit(kFloor),
                                      QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(3, 0, 0), 0.1f, Layers::Bit(kWall)));
    // The sphere sits at the centre of the hidden box, so nothing but the default mask can make
    // this false.
    EXPECT_FALSE(Physics::CheckSphere(Vector3(12, 0, 0), 0.1f)) << "Ignore Raycast by default";
}

// No frame runs between a change and the query after it, so the queries themselves must pick up
// the new enabled state, position and layer.
TEST_F(QueryTest, DisabledAndMovedCollidersAreSeenAsTheyAreNow) {
    wallBox->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::right(), 100.0f, Layers::Bit(kWall)));
    wallBox->SetEnabled(true);
    wallBox->transform()->SetPosition(Vector3(20, 0, 0));
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(Vector3::zero(), Vector3::right(), hit, 100.0f, Layers::Bit(kWall)));
    // The centre is now at 20, which puts the near face at 19.5. The old position would have given
    // 8.5.
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    wallBox->gameObject()->SetLayer(kFloor);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::right(), 100.0f, Layers::Bit(kWall)));
}

// One body owns two boxes on different layers. A mask has to be tested against the layer of the
// box that is hit, not that of the body or of its first child.
TEST_F(PhysicsTest, CompoundChildrenAreFilteredByTheirOwnLayer) {
    GameObject* root = Object("ragdoll", Vector3(0, 0, 5), kFloor);
    Body(root, true);
    GameObject* near = GameObject::Create("near", &root->transform());
    near->SetLayer(kFloor);
    Box(near, Vector3::one());
    GameObject* far = GameObject::Create("far", &root->transform());
    // The position is relative to the root at z = 5, so this box is centred at z = 8 and stands
    // behind the near one, which covers 4.5 to 5.5.
    far->transform().SetLocalPosition(Vector3(0, 0, 3));
    far->SetLayer(kWall);
    Box(far, Vector3::one());
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100.0f, Layers::Bit(kWall)));
    EXPECT_EQ(hit.collider->gameObject(), far);
    // The collider identifies the child, but the hit's transform and rigidbody belong to the
    // object that carries the body.
    EXPECT_EQ(hit.transform, &root->transform());
    EXPECT_EQ(hit.rigidbody, root->GetComponent<Rigidbody>());
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 5), 0.2f),
              std::vector<Collider*>{near->GetComponent<Collider>()});
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 8), 0.2f),
              std::vector<Collider*>{far->GetComponent<Collider>()});
}

// A floor of two triangles, 20 x 20, in the XZ plane.
std::shared_ptr<Mesh> FloorMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // This index order makes both triangles face up: for the first, (20, 0, 20) x (20, 0, 0) = (0,
    // 400, 0). The ray test below expects a normal along +y.
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    return mesh;
}

TEST_F(PhysicsTest, RayDownHitsMeshColliderFloor) {
    GameObject* floorGo = Object("track", Vector3(0, 1, 0), kFloor);
    // Scaling x and z by 2 stretches the floor from 10 to 20 units each side of its centre.
    floorGo->transform().SetLocalScale(Vector3(2, 1, 2));
    auto* mc = floorGo->AddComponent<MeshCollider>();
    mc->SetSharedMesh(FloorMesh());
    RaycastHit hit;
    // At x = 15 the ray would miss the unscaled mesh, so a hit shows that the collider applies the
    // scale. It falls from y = 5 to the floor at y = 1, a distance of 4.
    ASSERT_TRUE(
        Physics::Raycast(Vector3(15, 5, -3), Vector3::down(), hit, INFINITY, Layers::Bit(kFloor)));
    EXPECT_EQ(hit.collider, mc);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_GT(hit.normal.y, 0.999f);
    EXPECT_FALSE(
        Physics::Raycast(Vector3(25, 5, 0), Vector3::down(), INFINITY, Layers::Bit(kFloor)))
        << "beyond the scaled floor";
    EXPECT_NEAR(mc->bounds().extents.x, 20.0f, 1e-4f);

    // A body dropped on it comes to rest on the surface.
    GameObject* crate = Object("crate", Vector3(3, 3, 3));
    Box(crate, Vector3::one());
    Body(crate);
    Seconds(2.0f);
    // The crate has side 1, so its centre rests half a unit above the floor at y = 1.
    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.05f);
    EXPECT_TRUE(Physics::CheckSphere(Vector3(3, 1.0f, 3), 0.1f, Layers::Bit(kFloor)));
}

// Track pieces with the same triangles share their built mesh: each collider
// must still see its own mesh's changes, and outlive the others.
TEST_F(PhysicsTest, MeshCollidersWithEqualTrianglesStayIndependent) {
    // Gives the floor's height at a point. The ray covers 10 units above to 10 below, so a real
    // hit near y = 0 cannot be mistaken for the -100 that means no hit.
    auto floorY = [](Vector3 at) {
        RaycastHit hit;
        return Physics::Raycast(at + Vector3(0, 10, 0), Vector3::down(), hit, 20.0f,
                                Layers::Bit(kFloor))
                   ? hit.point.y
                   : -100.0f;
    };
    GameObject* first = Object("first", Vector3::zero(), kFloor);
    first->AddComponent<MeshCollider>()->SetSharedMesh(FloorMesh());
    GameObject* second = Object("second", Vector3(100, 0, 0), kFloor);
    // The test keeps this mesh so that it can edit the vertices after the collider has taken it.
    // Its triangles equal those of the first mesh, but it is a separate object.
    auto raised = FloorMesh();
    second->AddComponent<MeshCollider>()->SetSharedMesh(raised);
    Frames(1);
    EXPECT_NEAR(floorY(Vector3(100, 0, 0)), 0.0f, 1e-4f);

    for (Vector3& v : raised->vertices)
        v.y = 1.0f;
    // The vertices are written directly, so the mesh has to be told that they changed. The frame
    // that follows comes before the new height is checked.
    raised->MarkChanged();
    Frames(1);
    EXPECT_NEAR(floorY(Vector3(100, 0, 0)), 1.0f, 1e-4f) << "the changed mesh is rebuilt";
    EXPECT_NEAR(floorY(Vector3::zero()), 0.0f, 1e-4f) << "the other keeps its own";

    // Restoring the heights makes the two meshes equal again, so that the first can be destroyed
    // while the second has the same triangles.
    for (Vector3& v : raised->vertices)
        v.y = 0.0f;
    raised->MarkChanged();
    Frames(1);
    Destroy(first);
    Frames(1);
    EXPECT_NEAR(floorY(Vector3(100, 0, 0)), 0.0f, 1e-4f) << "outlives the one it shares with";
    EXPECT_EQ(floorY(Vector3::zero()), -100.0f);
}

TEST_F(PhysicsTest, FarRaysKeepTheirPrecision) {
    GameObject* floorGo = Object("track", Vector3(0, 0, 0));
    Box(floorGo, Vector3(4, 1, 4));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 3000.5f, 0), Vector3::down(), hit));
    // The top of the box is at 0.5, so the exact answer is 3000. Neighbouring floats there are
    // about 0.00024 apart, which leaves the tolerance only about four steps of rounding.
    EXPECT_NEAR(hit.distance, 3000.0f, 1e-3f);
}

TEST_F(PhysicsTest, ColliderBoundsFollowScaleAndShape) {
    GameObject* go = Object("pill", Vector3(1, 2, 3));
    go->transform().SetLocalScale(Vector3(2, 2, 2));
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3.0f);
    capsule->SetDirection(CapsuleCollider::ZAxis);
    Bounds b = capsule->bounds();
    EXPECT_NEAR(Vector3::Distance(b.center, Vector3(1, 2, 3)), 0.0f, 1e-4f);
    // The scale of 2 turns radius 0.5 into 1 and height 3 into 6. Half of that height lies along
    // z, the chosen axis.
    EXPECT_NEAR(Vector3::Distance(b.extents, Vector3(1, 1, 3)), 0.0f, 1e-4f);
    // The pill ends at z = 6. A small sphere at 5.9 is inside the rounded tip, and one at 6.2
    // reaches back only to 6.15.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(1, 2, 5.9f), 0.05f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(1, 2, 6.2f), 0.05f));
}

}  // namespace
}  // namespace physics_test
