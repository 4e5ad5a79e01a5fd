/*
 * Checks the camera's conversions between world, screen and viewport space, its picking rays, and
 * how the main camera is chosen. Each test starts from a reset runtime and a 540 x 960 screen,
 * which the expected pixel values depend on. Two tests walk the shared table of views, placing
 * points in camera space, moving them to world space and checking that conversions there and back
 * agree. The others use simple poses whose results can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::ResetForTests();
        Screen::SetSize(540, 960);
    }
    void TearDown() override { Runtime::ResetForTests(); }

    Camera* Make(const char* name, Vector3 position, Vector3 euler) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

struct View {
    const char* name;
    bool orthographic;
    Rect rect;
    Vector3 position, euler;
};

// Mixes both projections with rotation and partial viewport rectangles, so an error in the rect
// offset or in the roll can't cancel out unnoticed.
const View kSetups[] = {
    {"perspective", false, {0, 0, 1, 1}, {0, 0, 0}, {0, 0, 0}},
    {"tilted", false, {0, 0, 1, 1}, {1, 5, -10}, {20, 35, 0}},
    {"rolled", false, {0.25f, 0.1f, 0.5f, 0.6f}, {-3, 2, 4}, {10, -120, 15}},
    {"orthographic", true, {0, 0, 1, 1}, {2, 3, -5}, {30, 0, 0}},
    {"ortho in a rect", true, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 10, 0}, {90, 0, 0}},
};

}  // namespace

TEST_F(CameraTest, WorldScreenAndViewportRoundTrip) {
    for (const View& s : kSetups) {
        SCOPED_TRACE(s.name);
        Camera* cam = Make(s.name, s.position, s.euler);
        cam->orthographic = s.orthographic;
        cam->rect = s.rect;
        const Vector3 points[] = {{0, 0, 5}, {1.5f, -2, 8}, {-4, 3, 20}};
        for (Vector3 local : points) {
            Vector3 world = cam->transform()->TransformPoint(local);
            Vector3 screen = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f);  // z is the distance in front
            ExpectNear(cam->ScreenToWorldPoint(screen), world);
            Vector3 vp = cam->WorldToViewportPoint(world);
            ExpectNear(cam->ViewportToWorldPoint(vp), world);
            ExpectNear(cam->ScreenToViewportPoint(screen), vp);
            // Screen values run to hundreds of pixels, so float rounding is larger here and the
            // tolerance is ten times wider.
            ExpectNear(cam->ViewportToScreenPoint(vp), screen, 1e-2f);
        }
    }
}

TEST_F(CameraTest, ViewportCornersAndCentre) {
    Camera* cam = Make("cam", {0, 0, 0}, {0, 0, 0});
    // With a vertical field of view of 90 degrees, half the visible height equals the distance: 10
    // units up at depth 10 is exactly the top edge.
    cam->fieldOfView = 90;
    // Straight ahead is the centre; the top edge at 45 degrees up.
    ExpectNear(cam->WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10});
    ExpectNear(cam->WorldToViewportPoint({0, 10, 10}), {0.5f, 1, 10});
    float aspect = 540.0f / 960.0f;
    // Half the visible width is the half height times the aspect: 10 * 0.5625 = 5.625 units at
    // depth 10.
    ExpectNear(cam->WorldToViewportPoint({10 * aspect, 0, 10}), {1, 0.5f, 10});
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {270, 480, 10});
    // The right half of the screen spans x from 270 to 540, so its centre moves to 405 while y
    // stays at 480.
    cam->rect = Rect(0.5f, 0, 0.5f, 1);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {405, 480, 10});
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughThePoint) {
    for (const View& s : kSetups) {
        SCOPED_TRACE(s.name);
        Camera* cam = Make(s.name, s.position, s.euler);
        cam->orthographic = s.orthographic;
        cam->rect = s.rect;
        Vector3 target = cam->transform()->TransformPoint({1, -1, 12});
        Vector3 screen = cam->WorldToScreenPoint(target);
        Ray ray = cam->ScreenPointToRay(screen);
        EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-4f);
        // Back in camera space, the depth of the origin can be compared with the near plane
        // whatever the pose.
        Vector3 local = cam->transform()->InverseTransformPoint(ray.origin);
        EXPECT_NEAR(local.z, cam->nearClipPlane, 1e-3f);
        // The target lies on the ray.
        float along = Vector3::Dot(target - ray.origin, ray.direction);
        // The dot product is a distance along the ray only because the direction has unit length,
        // checked above.
        ExpectNear(ray.GetPoint(along), target, 2e-3f);
        if (s.orthographic) ExpectNear(ray.direction, cam->transform()->forward());
    }
    // A yaw of 90 degrees turns forward from +Z to +X.
    Camera* cam = Make("centre", {0, 1, 0}, {0, 90, 0});
    ExpectNear(cam->ViewportPointToRay({0.5f, 0.5f, 0}).direction, {1, 0, 0});
}

TEST_F(CameraTest, RenderTextureTargetDefinesTheScreenSpace) {
    Camera* cam = Make("cam", {0, 0, 0}, {0, 0, 0});
    cam->targetTexture = std::make_shared<RenderTexture>(200, 100);
    EXPECT_EQ(cam->pixelWidth(), 200);
    EXPECT_EQ(cam->pixelHeight(), 100);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // The centre is half of 200 x 100, not of the 540 x 960 screen.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 3}), {100, 50, 3});
}

TEST_F(CameraTest, MainPrefersTheMainCameraTagThenTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = Make("a", {}, {});
    Camera* b = Make("b", {}, {});
    EXPECT_EQ(Camera::main(), a);
    b->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    // With b disabled and a on an inactive object, no candidate is left.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    b->SetEnabled(true);
    EXPECT_EQ(Camera::main(), b);
    DestroyImmediate(b->gameObject());
    // The destroyed camera must be gone at once, and a is still inactive, so it neither becomes
    // main nor appears in the list.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
}
