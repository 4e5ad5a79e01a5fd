/*
 * Checks that a CameraView puts the picture of a second camera inside the interface, and that it
 * creates no texture under the headless backend. The fixture builds the cameras, the cube and the
 * view first; each test then picks its backend with Graphics::Init and lets frames run. In the
 * offscreen test, pixels from the captured screen tell stage, scene and interface apart by plain
 * red, blue and green.
 */
#include <cstdlib>

#include "engine/core/layers.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/ui/camera_view.h"
#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

// Allows 8 steps of difference per channel and ignores alpha: 250 against 255 passes, 246 does
// not.
bool Close(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

// A blue scene, and far from it on the "UI" layer a red cube that only the
// stage camera sees; the view shows the stage in the middle of the screen.
class CameraViewTest : public UITest {
  protected:
    void SetUp() override {
        // X11 and Wayland clients look for a display through these variables, so they are cleared
        // before the base fixture or graphics code can read them.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        UITest::SetUp();
        RenderSettings::Reset();
        const int ui = Layers::NameToLayer("UI");
        GameObject* main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        auto* mainCamera = main->AddComponent<Camera>();
        mainCamera->backgroundColor = Color(0, 0, 1);
        // This mask and the stage camera's are complements, so no layer is drawn by both cameras.
        mainCamera->cullingMask = static_cast<int>(~Layers::Bit(ui));

        GameObject* cube = GameObject::Create("Cube");
        cube->SetLayer(ui);
        cube->transform().SetPosition({1000, 0, 5});
        cube->AddComponent<MeshFilter>()->mesh = Primitives::Cube(Color::white());
        auto* renderer = cube->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>("unlit");
        material->SetColor({1, 0, 0, 1});
        renderer->SetMaterial(material);

        GameObject* eye = GameObject::Create("Stage Camera");
        eye->SetLayer(ui);
        eye->transform().SetPosition({1000, 0, 0});
        stage = eye->AddComponent<Camera>();
        stage->fieldOfView = 20;
        stage->clearFlags = Camera::ClearFlags::SolidColor;
        // Alpha 0 matters: where the cube leaves the view uncovered, the texture stays transparent
        // and the main scene shows behind it.
        stage->backgroundColor = {0, 0, 0, 0};
        stage->cullingMask = static_cast<int>(Layers::Bit(ui));

        view =
            Element("View", root(), {0, 0}, {300, 300})->gameObject()->AddComponent<CameraView>();
        view->SetCamera(stage);
    }
    void TearDown() override {
        Graphics::Shutdown();
        UITest::TearDown();
    }
    Color32 Pixel(int x, int y) {
        // Frames run first so that changes made since the last capture reach the screen. A failed
        // capture is reported with EXPECT, since ASSERT cannot be used in a function that returns
        // a value.
        Idle(2);
        Texture t;
        EXPECT_TRUE(Graphics::CaptureScreen(t));
        return t.GetPixel32(x, y);
    }
    Camera* stage = nullptr;
    CameraView* view = nullptr;
};

TEST_F(CameraViewTest, TheStageShowsInsideTheInterfaceAndTheSceneAroundIt) {
    ASSERT_TRUE(Graphics::Init(GraphicsBackend::Offscreen, 64, 96));
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    EXPECT_TRUE(Close(Pixel(32, 48), red)) << "the cube, through the view";
    EXPECT_TRUE(Close(Pixel(2, 2), blue)) << "the scene outside the view";
    EXPECT_TRUE(Close(Pixel(32, 33), blue)) << "the stage's clear colour lets the scene through";
    ASSERT_NE(view->target(), nullptr);
    EXPECT_EQ(stage->targetTexture, view->target());
    EXPECT_LE(view->target()->width(), view->maxSize);

    // An element drawn after the view covers it, as in any interface.
    Image* over = ImageElement("Over", root(), {0, 0}, {60, 60});
    over->SetColor({0, 1, 0, 1});
    EXPECT_TRUE(Close(Pixel(32, 48), {0, 255, 0, 255}));
}

TEST_F(CameraViewTest, HeadlessMakesNoRenderTexture) {
    ASSERT_TRUE(Graphics::Init(GraphicsBackend::Headless, 64, 96));
    Idle(2);
    EXPECT_EQ(view->target(), nullptr);
    EXPECT_EQ(stage->targetTexture, nullptr);
}

}  // namespace
}  // namespace uitest
