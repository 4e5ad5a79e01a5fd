/*
 * Checks the shipped camera rig against a runner on a straight spline, so that expected positions
 * can be worked out by hand as a base point plus positionOffset. CameraManager supplies the goal
 * and the TransformFollower moves the camera to it; the base point is the track's centre line
 * during the run, the runner at the finish and a thrown figure in flight. A hand-over to a new
 * target turns the follower off while its tween runs, so those tests step past the tween before
 * comparing positions. Frame counts assume sixty frames to a second.
 */
#include <gtest/gtest.h>

#include "content/camera/camera_rig.h"
#include "content/content.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_controller.h"
#include "game/camera/camera_manager.h"
#include "game/camera/follow_spline.h"
#include "game/gameplay/enemy.h"
#include "game/gameplay/player.h"
#include "tests/game/core/game_fixture.h"

using namespace HC::Core;
using engine::GameObject;
using engine::Vector3;
using Preset = CameraPreset::PresetType;

namespace {
// Compares axis by axis with EXPECT, so one failure still reports the other two axes.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The shipped rig, and a runner on a straight track along +Z with its
// spline follower, as a level sets them up.
class CameraManagerTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The content has to be registered before its camera rig template can be instantiated, and
        // CameraManager::instance is read only once the rig exists.
        Content::Register();
        rig = engine::Resources::Instantiate(Content::kCameraRigTemplate);
        manager = CameraManager::instance;
        follower = manager->userCamera;

        GameObject* track = GameObject::Create("track");
        spline = track->AddComponent<engine::Spline>();
        spline->AddControlPoint({0, 0, 0});
        spline->AddControlPoint({0, 0, 50});
        spline->AddControlPoint({0, 0, 100});

        runner = GameObject::Create("runner");
        player = runner->AddComponent<Player>();
        controller = runner->AddComponent<engine::SplineController>();
        // The runner starts 20 units along the track, which is where the z of 20 in the expected
        // positions comes from.
        controller->SetSpline(spline, 20.0f);
        FollowSpline* follow = runner->AddComponent<FollowSpline>();
        follow->splineController = controller;
        player->followSpline = follow;
        Player::user = player;
        follower->SetTarget(&runner->transform(),
                            TransformFollower::InitialUpdateType::UpdateInstantly);
        // With no smoothing the follower reaches its goal within a frame, so a test can compare
        // exact positions after Frames(1). ChangeTarget sets its own value again.
        follower->positionSmoothDamp = 0;
    }
    void TearDown() override {
        // Player::user is static, so without this the next test would start with a pointer to this
        // test's runner.
        Player::user = nullptr;
        GameFixture::TearDown();
    }
    Vector3 cameraPosition() const { return follower->transform()->position(); }

    GameObject* rig = nullptr;
    CameraManager* manager = nullptr;
    TransformFollower* follower = nullptr;
    engine::Spline* spline = nullptr;
    GameObject* runner = nullptr;
    Player* player = nullptr;
    engine::SplineController* controller = nullptr;
};
}  // namespace

TEST_F(CameraManagerTest, RunViewSitsOnTheCentreLineWhateverTheSteering) {
    const Vector3 o = follower->positionOffset;
    Frames(1);
    ExpectNear(cameraPosition(), Vector3(0, 0, 20) + o);
    controller->offset = 3.0f;  // steered fully to one side
    Frames(1);
    // Both the computed base point and the camera ignore the steering, while the runner itself
    // does move 3 units sideways.
    ExpectNear(manager->pos, Vector3(0, 0, 20) + o);
    ExpectNear(cameraPosition(), Vector3(0, 0, 20) + o);
    EXPECT_NEAR(runner->transform().position().x, 3.0f, 1e-3f);
    // The camera moves on with the runner's distance.
    controller->distance = 60.0f;
    Frames(1);
    ExpectNear(cameraPosition(), Vector3(0, 0, 60) + o);
}

TEST_F(CameraManagerTest, WithoutARunnerNoGoalIsSet) {
    Player::user = nullptr;
    // An arbitrary marker value: if the manager computed a goal without a runner, it would
    // overwrite this within the two frames.
    follower->targetPosition = {1, 2, 3};
    Frames(2);
    EXPECT_EQ(follower->targetPosition, Vector3(1, 2, 3));
}

TEST_F(CameraManagerTest, FinishViewHandsOverToTheRunnerAndFollowsItsSteering) {
    // Steering to one side separates the runner from the centre line, so the final positions show
    // which of the two is followed.
    controller->offset = 2.0f;
    Frames(1);
    manager->ChangeTarget(&runner->transform(), {0, 3, -6}, {10, 0, 0}, 0.5f);
    EXPECT_FALSE(follower->enabled());
    EXPECT_TRUE(manager->isPlayerFollow);
    EXPECT_FLOAT_EQ(follower->positionSmoothDamp, 0.05f);
    EXPECT_EQ(follower->positionOffset, Vector3(0, 3, -6));
    EXPECT_EQ(follower->eulerOffset, Vector3(10, 0, 0));
    // The half-second hand-over takes 30 frames; two more leave room for the follower to be
    // switched back on.
    Frames(32);
    EXPECT_TRUE(follower->enabled());
    Frames(60);
    // The runner, not the centre line: the steering shows now.
    ExpectNear(manager->pos, runner->transform().position() + Vector3(0, 3, -6));
    // The follower now smooths with 0.05 instead of 0, so it gets a further second to settle and a
    // wider tolerance than the goal itself.
    ExpectNear(cameraPosition(), runner->transform().position() + Vector3(0, 3, -6), 0.02f);
}

TEST_F(CameraManagerTest, FinishViewWithZeroOffsetsKeepsTheCurrentOnes) {
    const Vector3 position = follower->positionOffset;
    const Vector3 euler = follower->eulerOffset;
    // Two zero vectors mean "keep what is there", so this call cannot be used to ask for a view
    // with no offset at all.
    manager->ChangeTarget(&runner->transform(), Vector3::zero(), Vector3::zero(), 0.2f);
    EXPECT_EQ(follower->positionOffset, position);
    EXPECT_EQ(follower->eulerOffset, euler);
}

TEST_F(CameraManagerTest, FlightViewFollowsTheThrownFigure) {
    GameObject* figure = GameObject::Create("figure");
    figure->transform().SetPosition({4, 10, 40});
    Enemy* enemy = figure->AddComponent<Enemy>();
    follower->positionOffset = {1, 7, -9};
    follower->eulerOffset = {20, 5, 0};
    manager->GetTrampolineTarget(enemy, 0.4f);
    EXPECT_EQ(manager->enemyFollow, enemy);
    EXPECT_TRUE(manager->isEnemyFollow);
    // The sideways offset of 1 and the yaw of 5 pass through untouched; height goes from 7 to 4,
    // depth from -9 to -13 and pitch from 20 to 12.5.
    EXPECT_EQ(follower->positionOffset, Vector3(1, 4, -13));
    EXPECT_EQ(follower->eulerOffset, Vector3(12.5f, 5, 0));
    EXPECT_FALSE(follower->enabled());
    // The 0.4 s hand-over is 24 frames, so the follower is back on well before 30.
    Frames(30);
    EXPECT_TRUE(follower->enabled());
    figure->transform().SetPosition({4, 12, 50});
    Frames(2);
    // The figure's new place plus the changed offset: (4, 12, 50) + (1, 4, -13) = (5, 16, 37). The
    // runner's base point stays at (0, 0, 20) + (1, 4, -13) = (1, 4, 7).
    ExpectNear(follower->targetPosition, Vector3(5, 16, 37));
    // The base point stays on the track for the rest of the game.
    ExpectNear(manager->pos, Vector3(1, 4, 7));
}

TEST_F(CameraManagerTest, ShakeRidesOnTheGoalAndSettlesBack) {
    Frames(1);
    const Vector3 rest = cameraPosition();
    follower->Shake(0.4f);
    // The peak over many frames is kept, since a shaking camera can pass close to its rest
    // position on any single frame.
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        largest = std::max(largest, Vector3::Distance(cameraPosition(), rest));
    }
    EXPECT_GT(largest, 0.05f);
    Frames(10);
    ExpectNear(cameraPosition(), rest, 1e-3f);
}

TEST_F(CameraManagerTest, AnimatedOffsetsTweenLinearlyAfterTheirDelay) {
    follower->positionOffset = {0, 0, 0};
    follower->eulerOffset = {0, 0, 0};
    manager->CameraAnimatedPosition({0, 6, 0}, 0.5f);
    manager->CameraAnimatedRotation({30, 0, 0}, 0.5f, 0.5f);
    Frames(15);
    // Fifteen frames are half of the 0.5 s tween, so 6 has reached about 3. One frame moves it by
    // 0.2, and the tolerance allows for being one frame out.
    EXPECT_NEAR(follower->positionOffset.y, 3.0f, 0.25f);
    EXPECT_EQ(follower->eulerOffset, Vector3::zero());  // still waiting
    Frames(16);
    EXPECT_FLOAT_EQ(follower->positionOffset.y, 6.0f);
    Frames(15);
    // By now 46 frames have passed: 30 of delay and about half of the rotation's own 30, which
    // gives roughly 15 of 30 degrees.
    EXPECT_NEAR(follower->eulerOffset.x, 15.0f, 1.5f);
    Frames(16);
    EXPECT_FLOAT_EQ(follower->eulerOffset.x, 30.0f);
}

TEST_F(CameraManagerTest, PresetsCopyTheirOffsetsAndTheLastMatchWins) {
    // Index 2 is tied to the order of the presets in the shipped rig, so reordering them there
    // means changing it here.
    manager->SelectCameraPreset(Preset::Right);
    EXPECT_EQ(follower->positionOffset, manager->cameraPresets[2].positionOffset);
    EXPECT_EQ(follower->eulerOffset, manager->cameraPresets[2].eulerOffset);

    // Two entries of the same type with different offsets show which one a search through the list
    // ends on.
    manager->cameraPresets = {{Preset::Forward, {0, 1, -1}, {1, 0, 0}},
                              {Preset::Forward, {0, 2, -2}, {2, 0, 0}}};
    manager->SelectCameraPreset(Preset::Forward);
    EXPECT_EQ(follower->positionOffset, Vector3(0, 2, -2));
    manager->SelectCameraPreset(Preset::Forward2);  // no such preset: nothing changes
    EXPECT_EQ(follower->positionOffset, Vector3(0, 2, -2));
    EXPECT_EQ(follower->eulerOffset, Vector3(2, 0, 0));
}

TEST_F(CameraManagerTest, RigFramesThePortraitRunWithLightFromBehindAndAbove) {
    engine::Screen::SetSize(540, 960);
    Frames(1);
    EXPECT_EQ(manager->mainCamera, engine::Camera::main());
    EXPECT_EQ(manager->offsetStart, follower->positionOffset);
    ASSERT_NE(manager->uiCamera, nullptr);
    EXPECT_EQ(follower->positionMode, TransformFollower::PositionMode::manualMode);
    ASSERT_EQ(manager->cameraPresets.size(), 3u);

    // The runner shows in the lower half of a 540 x 960 view, the whole
    // steering band across it.
    const engine::Camera& camera = *manager->mainCamera;
    // Viewport coordinates run from 0 to 1 with y upwards, and the point is one unit above the
    // track at the runner's starting distance.
    const Vector3 runnerView = camera.WorldToViewportPoint({0, 1, 20});
    EXPECT_GT(runnerView.y, 0.2f);
    EXPECT_LT(runnerView.y, 0.5f);
    EXPECT_GT(camera.WorldToViewportPoint({-3.5f, 0, 20}).x, 0.0f);
    EXPECT_LT(camera.WorldToViewportPoint({3.5f, 0, 20}).x, 1.0f);

    const engine::Light* light = engine::Light::main();
    ASSERT_NE(light, nullptr);
    EXPECT_LT(light->direction().y, -0.5f);                                            // from above
    // A positive dot product means the light travels roughly the way the camera looks, so the
    // sides facing the camera are lit.
    EXPECT_GT(Vector3::Dot(light->direction(), camera.transform()->forward()), 0.3f);  // behind
    EXPECT_TRUE(engine::RenderSettings::fog);
    EXPECT_EQ(camera.clearFlags, engine::Camera::ClearFlags::Sky);
}
