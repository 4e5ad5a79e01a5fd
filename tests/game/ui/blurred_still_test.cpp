// The still behind an overlay: taken off-screen from the scene's camera at
// the blur's size, blurred, and shown beneath the overlay; hidden headless.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_blurred_still.h"

using namespace engine;

namespace {
class BlurredStillTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Runtime::ResetForTests();
        Graphics::Shutdown();
    }
    // A red cube before a blue sky, and a hidden overlay on a canvas.
    GameObject* Scene() {
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<Camera>()->backgroundColor = Color(0, 0, 1);
        GameObject* cube = GameObject::Create("Cube");
        cube->transform().SetPosition(Vector3(0, 0, 4));
        cube->AddComponent<MeshFilter>()->mesh = Primitives::Cube();
        auto red = std::make_shared<Material>("unlit");
        red->SetColor(Color(1, 0, 0));
        cube->AddComponent<MeshRenderer>()->SetMaterial(red);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* overlay = GameObject::Create("Overlay", &canvas->transform());
        overlay->AddComponent<RectTransform>()->Stretch();
        GameObject::Create("Panel", &overlay->transform())->AddComponent<RectTransform>();
        overlay->SetActive(false);
        return overlay;
    }
};
}  // namespace

TEST_F(BlurredStillTest, OpeningTheOverlayTakesABlurredStillBeneathIt) {
    unsetenv("DISPLAY");
    Runtime::ResetForTests();
    ASSERT_TRUE(Graphics::Init(GraphicsBackend::Offscreen, 540, 960));
    GameObject* overlay = Scene();
    UIBlurredStill* still = UIBlurredStill::AddTo(overlay->transform());
    EXPECT_EQ(overlay->transform().GetChild(0), still->transform());
    EXPECT_FALSE(still->image->enabled());
    overlay->SetActive(true);  // the overlay opens
    Runtime::Tick(1.0f / 60.0f);
    ASSERT_TRUE(still->image->enabled());
    const Texture& t = *still->still();
    // The longer side at the blur's size, the screen's shape kept.
    EXPECT_EQ(t.height(), UIBlurredStill::kLongSide);
    EXPECT_EQ(t.width(), 288);
    EXPECT_EQ(still->image->sprite(), still->still());
    // The cube's middle stays red, its edge is a blend into the sky.
    Color32 middle = t.GetPixel32(144, 256), sky = t.GetPixel32(5, 5);
    EXPECT_GT(middle.r, 200);
    EXPECT_LT(middle.b, 60);
    EXPECT_LT(sky.r, 20);
    EXPECT_GT(sky.b, 200);
    int blended = 0;
    for (int x = 0; x < t.width(); ++x) {
        Color32 p = t.GetPixel32(x, 256);
        if (p.r > 40 && p.b > 40) ++blended;
    }
    EXPECT_GT(blended, 6);
    EXPECT_EQ(Camera::main()->targetTexture, nullptr);  // the camera draws to the screen again
}

TEST_F(BlurredStillTest, HeadlessTheStillStaysHidden) {
    Runtime::ResetForTests();
    Graphics::Init(GraphicsBackend::Headless, 540, 960);
    GameObject* overlay = Scene();
    UIBlurredStill* still = UIBlurredStill::AddTo(overlay->transform());
    overlay->SetActive(true);
    Runtime::Tick(1.0f / 60.0f);
    EXPECT_FALSE(still->Capture());
    EXPECT_FALSE(still->image->enabled());
}
