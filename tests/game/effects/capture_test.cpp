// The capture and preview tools: captures of a model into textures, the
// flip-book and its facing, and the one-shot play.

#include <cstdlib>

#include "engine/anim/animator.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "game/camera/camera_manager.h"
#include "game/effects/capture/realtime_capture.h"
#include "game/effects/capture/simple_play.h"
#include "game/effects/capture/sprite_player.h"
#include "tests/game/core/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Tests that render start Graphics themselves with the backend they need; TearDown shuts it down
// in all cases, so no test inherits another's device.
class CaptureTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // With both unset the environment names no X11 or Wayland display, so the setup is the
        // same on a desktop and on a build machine.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        engine::RenderSettings::Reset();
    }
    void TearDown() override {
        engine::Graphics::Shutdown();
        GameFixture::TearDown();
    }
    // A red cube far away, seen only on the "UI" layer.
    void Model(Vector3 at) {
        GameObject* cube = GameObject::Create("Model");
        cube->SetLayer(engine::Layers::NameToLayer("UI"));
        cube->transform().SetPosition(at);
        cube->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Cube();
        // Unlit, so the red that is read back does not depend on lights in the scene.
        auto material = std::make_shared<engine::Material>("unlit");
        material->SetColor({1, 0, 0, 1});
        cube->AddComponent<engine::MeshRenderer>()->SetMaterial(material);
    }
    // Builds a capture tool with its camera as a child. The camera clears to transparent black and
    // sees one layer, so alpha tells model from background.
    RealtimeCapture* Studio() {
        GameObject* studio = GameObject::Create("Studio");
        auto* capture = studio->AddComponent<RealtimeCapture>();
        GameObject* eye = GameObject::Create("Capture Camera", &studio->transform());
        capture->captureCamera = eye->AddComponent<engine::Camera>();
        capture->captureCamera->clearFlags = engine::Camera::ClearFlags::SolidColor;
        capture->captureCamera->backgroundColor = {0, 0, 0, 0};
        capture->captureCamera->cullingMask =
            static_cast<int>(engine::Layers::Bit(engine::Layers::NameToLayer("UI")));
        // The camera is off between captures; the tests check that a capture leaves it off again.
        eye->SetActive(false);
        return capture;
    }
};

TEST_F(CaptureTest, TwoCapturesGiveTwoTexturesAndLeaveTheCameraOff) {
    ASSERT_TRUE(engine::Graphics::Init(engine::GraphicsBackend::Offscreen, 64, 64));
    Model({500, 0, 4});
    RealtimeCapture* capture = Studio();
    auto look = engine::Quaternion::identity();
    // The sizes are passed as height and then width, so 32, 48 gives a texture 48 wide and 32
    // high. The camera at z = 0 sees the cube 4 units ahead.
    auto first = capture->CaptureTexture({500, 0, 0}, look, 32, 48);
    EXPECT_FALSE(capture->captureCamera->gameObject()->activeSelf());
    // A shift of 0.4 moves the cube in the picture, so equal pixels would mean that the second
    // pose was ignored or the first texture overwritten.
    auto second = capture->CaptureTexture({500.4f, 0, 0}, look, 32, 48);
    EXPECT_FALSE(capture->captureCamera->gameObject()->activeSelf());
    ASSERT_NE(first, second);
    EXPECT_EQ(first->width(), 48);
    EXPECT_EQ(first->height(), 32);
    const engine::Color32 centre = first->GetPixel32(24, 16);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.b, 40);
    EXPECT_EQ(first->GetPixel32(1, 1).a, 0) << "what the model does not cover stays clear";
    EXPECT_NE(first->pixels(), second->pixels()) << "each from its own pose";
    EXPECT_EQ(capture->captureCamera->targetTexture, nullptr);
}

TEST_F(CaptureTest, HeadlessACaptureIsABlankTextureOfTheSize) {
    engine::Graphics::Init(engine::GraphicsBackend::Headless, 64, 64);
    RealtimeCapture* capture = Studio();
    auto texture = capture->CaptureTexture({0, 0, 0}, engine::Quaternion::identity(), 16, 16);
    EXPECT_EQ(texture->width(), 16);
    EXPECT_EQ(texture->GetPixel32(8, 8).a, 0);
}

TEST_F(CaptureTest, AFlipBookShowsEachSpriteForItsFrameAndLoops) {
    engine::Random::InitState(7);
    GameObject* go = GameObject::Create("Flip Book");
    auto* render = go->AddComponent<engine::SpriteRenderer>();
    auto* player = go->AddComponent<SpritePlayer>();
    player->render = render;
    player->fps = 8;
    player->lookAtCamera = false;
    auto texture = std::make_shared<engine::Texture>(4, 4);
    for (int i = 0; i < 4; ++i)
        player->sprites.push_back(engine::Sprite::Create(texture));
    // Frames of 1/80 s: a sprite is 10 frames.
    std::vector<int> shown;
    // 300 frames are 3.75 s, enough for a start delay of up to 1 s and several loops of 40 frames.
    for (int f = 0; f < 300; ++f) {
        Frames(1, 1.0f / 80.0f);
        int index = -1;
        for (int i = 0; i < 4; ++i)
            if (render->sprite == player->sprites[i]) index = i;
        shown.push_back(index);
    }
    int first = 0;
    while (first < 300 && shown[first] < 0)
        ++first;
    // A flip-book that does not start leaves first at 300, and the test stops here instead of
    // passing with an empty loop below.
    ASSERT_LT(first, 81) << "it starts within a second";
    for (int f = first; f + 40 < 300; ++f) {
        // For example, 25 frames after the start 25 / 10 is 2, so sprite 2 is due; at 40 frames
        // the index is back to 0.
        EXPECT_EQ(shown[f], ((f - first) / 10) % 4) << f;
        EXPECT_EQ(shown[f + 40], shown[f]) << "it repeats after half a second";
    }
}

TEST_F(CaptureTest, AFlipBookTurnsToTheMainCameraOnlyWhenItMoves) {
    GameObject* rig = GameObject::Create("Rig");
    auto* manager = rig->AddComponent<HC::Core::CameraManager>();
    GameObject* eye = GameObject::Create("Main Camera");
    manager->mainCamera = eye->AddComponent<engine::Camera>();
    // Seen from the origin the camera lies along +X and 5 up. The height is left out, so the
    // expected facing is (1, 0, 0).
    eye->transform().SetPosition({10, 5, 0});
    GameObject* go = GameObject::Create("Flip Book");
    go->AddComponent<SpritePlayer>()->render = go->AddComponent<engine::SpriteRenderer>();
    Frames(2);
    Vector3 facing = go->transform().forward();
    EXPECT_NEAR(facing.x, 1.0f, 1e-4f) << "it looks at the camera, level";
    EXPECT_NEAR(facing.y, 0.0f, 1e-4f);
    // Turned away by hand: if the player faced the camera on each frame, this rotation would be
    // lost.
    go->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0) * go->transform().rotation());
    const engine::Quaternion turned = go->transform().rotation();
    Frames(3);
    EXPECT_EQ(go->transform().rotation(), turned) << "a still camera turns nothing";
    eye->transform().SetPosition({0, 5, 10});
    Frames(1);
    EXPECT_NEAR(go->transform().forward().z, 1.0f, 1e-4f);
}

TEST_F(CaptureTest, SimplePlayPlaysItsClipAndEffectAfterAMoment) {
    GameObject* go = GameObject::Create("Cheer");
    auto* animator = go->AddComponent<engine::Animator>();
    auto* play = go->AddComponent<SimplePlay>();
    play->clip = std::make_shared<engine::AnimationClip>("Cheer");
    GameObject* effect = GameObject::Create("Sparkles", &go->transform());
    effect->SetActive(false);
    play->effect = effect;
    Frames(12);
    EXPECT_FALSE(effect->activeSelf());
    // The delay ends somewhere from the 13th to the 22nd frame, so the test fixes a range and not
    // an exact time.
    Frames(10);
    EXPECT_TRUE(effect->activeSelf());
    ASSERT_NE(play->graph, nullptr);
    EXPECT_EQ(animator->controller(), play->graph);
}

}  // namespace
