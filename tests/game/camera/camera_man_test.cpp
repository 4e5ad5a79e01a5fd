/*
 * Drives a CameraMan on a bare camera object, calling zoom or pan once per frame, and checks that
 * a reset clears the stored offset at once while the camera itself eases back over the following
 * frames.
 */
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "game/camera/camera_man.h"
#include "tests/game/core/game_fixture.h"

using engine::Vector3;
using HC::Core::Helpers::CameraMan;

namespace {
class CameraManTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::GameObject* go = engine::GameObject::Create("preview camera");
        camera = go->AddComponent<engine::Camera>();
        man = go->AddComponent<CameraMan>();
    }
    engine::Camera* camera = nullptr;
    CameraMan* man = nullptr;
};
}  // namespace

TEST_F(CameraManTest, ZoomStopsAtItsLimitAndResetEasesBack) {
    ASSERT_EQ(CameraMan::mainCamera, camera);
    for (int i = 0; i < 120; ++i) {
        man->ZoomCamera(60, 30, 10, false);
        Frames(1);
    }
    // The limit of 10 caps the offset, so the view narrows from 60 to 60 - 10 = 50 degrees and no
    // further.
    EXPECT_FLOAT_EQ(man->zoomOffset, 10.0f);
    EXPECT_NEAR(camera->fieldOfView, 50.0f, 0.05f);
    man->ResetZoom(60, false);
    EXPECT_EQ(man->zoomOffset, 0.0f);
    Frames(31);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(CameraManTest, PanStaysWithinItsRadiusAndWaitsForTweens) {
    for (int i = 0; i < 240; ++i) {
        man->UpdateCamera({1, 1, 0}, {0, 5, -10}, 0.5f);
        Frames(1);
    }
    // The radius bounds the length of the offset, not each axis: 0.5 on both x and y would give a
    // magnitude of about 0.71.
    EXPECT_NEAR(man->cameraOffset.magnitude(), 0.5f, 1e-4f);
    const Vector3 panned = man->transform()->localPosition();
    EXPECT_NEAR(Vector3::Distance(panned, {0, 5, -10}), 0.5f, 0.01f);
    man->ResetCamera({0, 5, -10});
    EXPECT_EQ(man->cameraOffset, Vector3::zero());
    man->UpdateCamera({1, 0, 0}, {0, 5, -10}, 0.5f);  // the reset tween owns the rig
    EXPECT_EQ(man->cameraOffset, Vector3::zero());
    Frames(31);
    EXPECT_EQ(man->transform()->localPosition(), Vector3(0, 5, -10));
}
