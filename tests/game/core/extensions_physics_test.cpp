/*
 * Checks the floor probe and movement helpers for a kinematic body against simple box colliders,
 * and the blending of two gradients. The probe looks one frame ahead: it takes direction, speed
 * and the 1/60 s step to find the next place, then casts down from there. A blocking layer, when
 * given, can veto the result.
 */
#include "engine/physics/physics.h"
#include "engine/render/gradient.h"
#include "game/track/extensions.h"
#include "game_fixture.h"

using namespace HC::Core;
using engine::Color;
using engine::Vector3;

namespace {
// A floor box on the Floor layer and a block box on the Wall layer, far apart.
class FloorProbeTest : public GameFixture {
  protected:
    // The floor is 1 high and centred at -0.5, so its top is at y = 0. The block spans x 4.5 to
    // 5.5 and y -1 to 3, which includes the body's height of 2. The body is kinematic so that
    // gravity doesn't move it between checks.
    void SetUp() override {
        GameFixture::SetUp();
        engine::Physics::ResetForTests();
        engine::GameObject* floor = engine::GameObject::Create("floor");
        floor->SetLayer(GameLayers::Floor);
        floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
        floor->transform().SetPosition({0, -0.5f, 0});
        engine::GameObject* block = engine::GameObject::Create("block");
        block->SetLayer(GameLayers::Wall);
        block->AddComponent<engine::BoxCollider>()->SetSize({1, 4, 1});
        block->transform().SetPosition({5, 1, 0});
        engine::GameObject* body = engine::GameObject::Create("body");
        body->transform().SetPosition({0, 2, 0});
        rb = body->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        Frames(1);
    }
    engine::Rigidbody* rb = nullptr;
    const uint32_t floorMask = engine::Layers::Bit(GameLayers::Floor);
    const uint32_t wallMask = engine::Layers::Bit(GameLayers::Wall);
};
}  // namespace

TEST_F(FloorProbeTest, CastsDownFromTheNextPlace) {
    engine::RaycastHit hit;
    ASSERT_TRUE(Extensions::GetRaycastDownAtNewPosition(rb, Vector3::right(), 60.0f, floorMask,
                                                        std::nullopt, hit));
    EXPECT_NEAR(hit.point.x, 1.0f, 1e-3);  // 60 m/s for one 1/60 s frame
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3);
}

TEST_F(FloorProbeTest, TheBlockLayerStopsTheProbeEvenOverFloor) {
    engine::RaycastHit hit;
    // Filled with a stale value to show that a refused probe clears the hit. 300 / 60 = 5 puts the
    // probe at x = 5, in the middle of the block.
    hit.distance = 42;
    // One frame at 300 m/s lands the probe inside the block.
    EXPECT_FALSE(Extensions::GetRaycastDownAtNewPosition(rb, Vector3::right(), 300.0f, floorMask,
                                                         wallMask, hit));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_TRUE(Extensions::GetRaycastDownAtNewPosition(rb, Vector3::right(), 300.0f, floorMask,
                                                        std::nullopt, hit));
}

TEST_F(FloorProbeTest, MovesAlongTheFloorHalfAMetreAboveIt) {
    // One call moves the body once: z is 1 after two frames, not 2. The height comes from the
    // floor hit plus 0.5, so the starting height of 2 is dropped.
    Extensions::MoveRigidbodyAlongCollider(rb, Vector3::forward(), 60.0f, floorMask, std::nullopt);
    Frames(2);
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 1e-3);
    EXPECT_NEAR(rb->transform()->position().z, 1.0f, 1e-3);
}

TEST(GradientLerpTest, EndsMatchTheirGradients) {
    engine::Gradient a = engine::Gradient::Of(Color(1, 0, 0, 1), Color(0, 0, 1, 0.5f));
    engine::Gradient b = engine::Gradient::Of(Color(0, 1, 0, 0), Color(1, 1, 1, 1));
    // t = 3 must give the same as t = 1, so values above the range are clamped and not
    // extrapolated.
    for (float t : {0.0f, 1.0f, 3.0f}) {
        engine::Gradient g = Utilities::LerpGradient(a, b, t, false, false);
        const engine::Gradient& expected = t == 0.0f ? a : b;
        for (float at : {0.0f, 1.0f}) {
            Color got = g.Evaluate(at), want = expected.Evaluate(at);
            EXPECT_NEAR(got.r, want.r, 1e-5);
            EXPECT_NEAR(got.g, want.g, 1e-5);
            EXPECT_NEAR(got.a, want.a, 1e-5);
        }
    }
    // Halfway, the blend still has two colour keys; the keys of both gradients are not simply
    // added up to four.
    EXPECT_EQ(Utilities::LerpGradient(a, b, 0.5f, false, false).colorKeys().size(), 2u);
}
