#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/object.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
  protected:
    void SetUp() override { Runtime::ResetForTests(); }
};
}  // namespace

TEST_F(TransformTest, ParentingKeepsWorldPlacementOrLocal) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child");
    child->transform().SetPosition({10, 0, 5});

    child->transform().SetParent(&parent->transform());
    ExpectNear(child->transform().position(), {10, 0, 5});
    ExpectNear(child->transform().lossyScale(), {1, 1, 1});
    // +90 yaw turns forward (+Z) to +X: a world point 5 ahead on Z is -2.5 on local X.
    ExpectNear(child->transform().localPosition(), {-2.5f, 0, 0});

    GameObject* other = GameObject::Create("other");
    other->transform().SetLocalPosition({1, 0, 0});
    other->transform().SetParent(&parent->transform(), false);
    ExpectNear(other->transform().position(), {10, 0, -2});
}

TEST_F(TransformTest, MovingAParentMovesChildrenAndBumpsTheirVersion) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->transform().SetLocalPosition({0, 1, 0});
    ExpectNear(child->transform().position(), {0, 1, 0});
    uint32_t before = child->transform().worldVersion();
    parent->transform().SetPosition({0, 0, 3});
    EXPECT_NE(child->transform().worldVersion(), before);
    ExpectNear(child->transform().position(), {0, 1, 3});
}

// Euler is three AngleAxis turns to the last bit: saved games and replays
// depend on the same rotations giving the same numbers.
TEST_F(TransformTest, EulerIsExactlyThreeAngleAxisTurns) {
    const float angles[] = {0.0f, -0.0f, 30.0f, -45.5f, 90.0f, 180.0f, 359.9f, 1.0e5f, -7.25e6f};
    for (float x : angles)
        for (float y : angles)
            for (float z : angles) {
                Quaternion q = Quaternion::Euler(x, y, z);
                Quaternion r = Quaternion::AngleAxis(y, Vector3::up()) *
                               Quaternion::AngleAxis(x, Vector3::right()) *
                               Quaternion::AngleAxis(z, Vector3::forward());
                EXPECT_EQ(std::memcmp(&q, &r, sizeof q), 0) << x << " " << y << " " << z;
            }
}

TEST_F(TransformTest, EulerAnglesRoundTripIn0To360) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 270, 5}, {45, 180, 90}, {80, 10, 300}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(back)), 0.01f)
            << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), {1, 0, 0});
    ExpectNear(Quaternion::Euler(-90, 0, 0) * Vector3::forward(), {0, 1, 0});
}

TEST_F(TransformTest, LookAtAndConversions) {
    GameObject* go = GameObject::Create("eye");
    go->transform().SetPosition({0, 0, 0});
    go->transform().LookAt(Vector3(5, 0, 0));
    ExpectNear(go->transform().forward(), {1, 0, 0});
    ExpectNear(go->transform().right(), {0, 0, -1});
    ExpectNear(go->transform().TransformPoint({0, 0, 2}), {2, 0, 0});
    ExpectNear(go->transform().InverseTransformPoint({2, 0, 0}), {0, 0, 2});
    ExpectNear(go->transform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, RefusesCycles) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->transform());
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST(MathTest, SmoothDampAndAngles) {
    float velocity = 0;
    float x = 0;
    for (int i = 0; i < 300; ++i)
        x = Mathf::SmoothDamp(x, 10, velocity, 0.3f, 1 / 60.f);
    EXPECT_NEAR(x, 10, 1e-3);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90, 1e-3);
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Matrix4x4 id = m * m.inverse();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(id.m[i], (i % 5 == 0) ? 1 : 0, 1e-4);
}
