#include <gtest/gtest.h>

#include <cmath>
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

    // With the default argument the world placement is kept, so the local values are recomputed: a
    // local scale of 0.5 cancels the parent's 2.
    child->transform().SetParent(&parent->transform());
    ExpectNear(child->transform().position(), {10, 0, 5});
    ExpectNear(child->transform().lossyScale(), {1, 1, 1});
    // +90 yaw turns forward (+Z) to +X: a world point 5 ahead on Z is -2.5 on local X.
    ExpectNear(child->transform().localPosition(), {-2.5f, 0, 0});

    GameObject* other = GameObject::Create("other");
    other->transform().SetLocalPosition({1, 0, 0});
    // Passing false keeps the local values: (1,0,0) is scaled to (2,0,0), turned by the yaw to
    // (0,0,-2) and moved by the parent to (10,0,-2).
    other->transform().SetParent(&parent->transform(), false);
    ExpectNear(other->transform().position(), {10, 0, -2});
}

TEST_F(TransformTest, MovingAParentMovesChildrenAndBumpsTheirVersion) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->transform().SetLocalPosition({0, 1, 0});
    // Reading the position before the move matters: a value cached here and not refreshed would
    // fail the check after it.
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

namespace {
// Slerp as written before its ends were taken without the angle: the angle,
// its sine and both weights from the sine, for every t.
Quaternion SlerpThroughTheAngle(Quaternion a, Quaternion b, float t) {
    float d = Quaternion::Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) return Quaternion::Lerp(a, b, t);
    float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion::Normalize(
        {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}
}  // namespace

// An animator at full weight slerps with t = 1 every frame; the shortcut it
// takes there must give the numbers of the full formula to the last bit,
// signed zeros included, on both sides of the nearly-equal threshold.
TEST_F(TransformTest, SlerpAtItsEndsIsExactlyTheFullFormula) {
    const Quaternion rotations[] = {
        Quaternion::identity(),          {-0.0f, 0.0f, -0.0f, 1.0f},
        {0.0f, -0.0f, 0.6f, 0.8f},       {-0.0f, 0.6f, -0.0f, -0.8f},
        Quaternion::Euler(0, 0, 2),  // within the lerp threshold of identity
        Quaternion::Euler(0, 0, 5),  // just past it
        Quaternion::Euler(30, -20, 10),  Quaternion::Euler(-55, 0, -5),
        Quaternion::Euler(0, 0, 150),    Quaternion::Euler(90, 180, 0),
        Quaternion::Euler(179, 1, -179), {0.5f, -0.5f, 0.5f, -0.5f},
        {1.0f, 0.0f, 0.0f, 0.0f},
    };
    const float ends[] = {0.0f, -0.0f, 1.0f};
    int throughTheAngle = 0;
    for (Quaternion a : rotations)
        for (Quaternion b : rotations)
            for (float t : ends) {
                float d = std::fabs(Quaternion::Dot(a, b));
                if (d <= 0.9995f) ++throughTheAngle;
                Quaternion want = SlerpThroughTheAngle(a, b, t);
                Quaternion unclamped = Quaternion::SlerpUnclamped(a, b, t);
                Quaternion clamped = Quaternion::Slerp(a, b, t);
                EXPECT_EQ(std::memcmp(&unclamped, &want, sizeof want), 0) << d << " " << t;
                EXPECT_EQ(std::memcmp(&clamped, &want, sizeof want), 0) << d << " " << t;
            }
    // Slerp clamps t, so beyond the ends it lands on them.
    for (Quaternion a : rotations)
        for (Quaternion b : rotations) {
            Quaternion over = Quaternion::Slerp(a, b, 1.5f), one = SlerpThroughTheAngle(a, b, 1.0f);
            Quaternion under = Quaternion::Slerp(a, b, -2.0f),
                       zero = SlerpThroughTheAngle(a, b, 0.0f);
            EXPECT_EQ(std::memcmp(&over, &one, sizeof one), 0);
            EXPECT_EQ(std::memcmp(&under, &zero, sizeof zero), 0);
        }
    // Most pairs are far enough apart to take the angle in the full formula.
    EXPECT_GT(throughTheAngle, 300);
}

// A clip slerps its keys through arcs worked out once; every t of an arc
// must give what SlerpUnclamped gives for its two ends, to the last bit.
TEST_F(TransformTest, SlerpArcIsExactlySlerpUnclampedAtEveryT) {
    const Quaternion rotations[] = {
        Quaternion::identity(),         {-0.0f, 0.0f, -0.0f, 1.0f},
        {0.0f, -0.0f, 0.6f, 0.8f},      Quaternion::Euler(0, 0, 2),
        Quaternion::Euler(0, 0, 5),     Quaternion::Euler(40, 0, 12),
        Quaternion::Euler(-40, 0, -12), Quaternion::Euler(0, 0, -150),
        Quaternion::Euler(90, 180, 0),  {0.5f, -0.5f, 0.5f, -0.5f},
    };
    const float times[] = {0.0f, -0.0f, 1.0f,  1e-7f,      0.01f, 0.25f, 1.0f / 3.0f,
                           0.5f, 0.75f, 0.99f, 0.9999999f, -0.5f, 1.5f,  7.0f};
    for (Quaternion a : rotations)
        for (Quaternion b : rotations) {
            SlerpArc arc(a, b);
            for (float t : times) {
                Quaternion got = arc.At(t), want = Quaternion::SlerpUnclamped(a, b, t);
                EXPECT_EQ(std::memcmp(&got, &want, sizeof want), 0)
                    << Quaternion::Dot(a, b) << " " << t;
            }
        }
}

TEST_F(TransformTest, EulerAnglesRoundTripIn0To360) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 270, 5}, {45, 180, 90}, {80, 10, 300}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        // Several angle triples can describe one rotation, so the rotations are compared, not the
        // triples.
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
    // Right is up cross forward: (0,1,0) x (1,0,0) = (0,0,-1).
    ExpectNear(go->transform().right(), {0, 0, -1});
    ExpectNear(go->transform().TransformPoint({0, 0, 2}), {2, 0, 0});
    ExpectNear(go->transform().InverseTransformPoint({2, 0, 0}), {0, 0, 2});
    ExpectNear(go->transform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, RefusesCycles) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->transform());
    // a is already b's parent, so this would close a loop. The call must leave both links as they
    // were.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST(MathTest, SmoothDampAndAngles) {
    float velocity = 0;
    float x = 0;
    // 300 steps of 1/60 s are 5 s, far beyond the 0.3 s smoothing time. The velocity carries over
    // from call to call.
    for (int i = 0; i < 300; ++i)
        x = Mathf::SmoothDamp(x, 10, velocity, 0.3f, 1 / 60.f);
    EXPECT_NEAR(x, 10, 1e-3);
    // The shorter way round counts, with its sign: 350 to 10 passes 360 and gives +20, not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90, 1e-3);
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Matrix4x4 id = m * m.inverse();
    // The diagonal of a flat 4 x 4 array sits at 0, 5, 10 and 15, whether it is stored by rows or
    // by columns.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(id.m[i], (i % 5 == 0) ? 1 : 0, 1e-4);
}
