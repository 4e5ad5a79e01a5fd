/*
 * Runs the engine without a display and checks that its state, statistics and screen conversions
 * still hold although nothing is drawn. The fixture resets the runtime and starts graphics at
 * 320x480 with zeroed statistics, so the counts a test reads are its own. Runtime::Tick moves
 * frames along; the statistics and the capture calls then show what did or did not happen. The
 * fallback test stands outside the fixture because it has to clear the display variables before
 * its own Init.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/draw2d.h"
#include "engine/render/graphics.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {
class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::ResetForTests();
        // A failed ASSERT here makes gtest skip the test body, so no test runs against graphics
        // that did not start.
        ASSERT_TRUE(Graphics::Init(GraphicsBackend::Headless, 320, 480));
        Graphics::ResetStats();
    }
    void TearDown() override {
        Runtime::ResetForTests();
        Graphics::Shutdown();
    }
};
}  // namespace

TEST_F(HeadlessTest, KeepsStateWithoutDrawing) {
    EXPECT_EQ(Graphics::backend(), GraphicsBackend::Headless);
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 480);
    EXPECT_TRUE(Graphics::deviceName().empty());
    GameObject* camGo = GameObject::Create("cam");
    Camera* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = Color(1, 0, 0);
    GameObject* go = GameObject::Create("cube");
    go->AddComponent<MeshFilter>()->mesh = Primitives::Cube();
    go->AddComponent<MeshRenderer>();
    // Shows there is something to draw, which gives the zero draw calls below their meaning.
    EXPECT_EQ(Renderer::enabledRenderers().size(), 1u);

    DrawList2D list;
    Vertex2D v[4] = {};
    // Zeroed vertices and no texture are enough: the quad only has to be submitted, so that the
    // empty overlay after the ticks shows it was taken away.
    list.AddQuad(v, nullptr);
    Overlay::Submit(list);
    Runtime::Tick(1.0f / 60);
    Runtime::Tick(1.0f / 60);
    EXPECT_EQ(Graphics::stats().frames, 2);
    EXPECT_EQ(Graphics::stats().drawCalls, 0);
    EXPECT_EQ(Graphics::stats().meshUploads, 0);
    EXPECT_TRUE(Overlay::submitted().empty());

    // Conversions still work: they need only the screen size.
    Vector3 s = cam->WorldToScreenPoint({0, 0, 5});
    // The point lies straight ahead of a camera left at its default place, so it lands mid-screen:
    // 320 / 2 and 480 / 2.
    EXPECT_NEAR(s.x, 160, 1e-3f);
    EXPECT_NEAR(s.y, 240, 1e-3f);

    // Nothing was drawn, so a capture is the clear colour, and says so.
    Texture shot;
    EXPECT_FALSE(Graphics::CaptureScreen(shot));
    EXPECT_EQ(shot.width(), 320);
    EXPECT_EQ(shot.GetPixel32(5, 5), (Color32{255, 0, 0, 255}));
    Texture read;
    EXPECT_FALSE(RenderTexture(8, 8).ReadBack(read));
}

TEST_F(HeadlessTest, ShutdownStopsTheRenderHook) {
    // TearDown calls Shutdown once more, so a second call has to be harmless.
    Graphics::Shutdown();
    EXPECT_FALSE(Graphics::initialized());
    Runtime::Tick(1.0f / 60);
    EXPECT_EQ(Graphics::stats().frames, 0);
}

TEST(GraphicsFallback, WindowWithoutDisplayFallsBackAndSaysSo) {
    LogCapture log;
    // A window with no display falls back (with a log line) and still runs.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    Runtime::ResetForTests();
    bool asked = Graphics::Init(GraphicsBackend::Window, 100, 50);
    EXPECT_FALSE(asked);
    // Which backend takes over is left open; only the window is ruled out.
    EXPECT_NE(Graphics::backend(), GraphicsBackend::Window);
    EXPECT_EQ(Screen::width(), 100);
    EXPECT_TRUE(log.Contains("window unavailable", LogLevel::Warning));
    Graphics::Shutdown();
}

TEST_F(HeadlessTest, ATargetOfMorePixelsStandsForADenserPhone) {
    // A length in points takes the same share of the screen at every size,
    // as a banner of 320 points does on phones.
    struct Size {
        int width, height;
    } sizes[] = {{540, 960}, {1080, 1920}, {720, 1280}, {1920, 1080}};
    for (Size s : sizes) {
        ASSERT_TRUE(Graphics::Init(GraphicsBackend::Headless, s.width, s.height));
        const float across = static_cast<float>(std::min(Screen::width(), Screen::height()));
        // Dpi over 160 is the number of pixels in a point. With a short side of 540 the expected
        // share needs 160 dpi, 320 / 540; with 1080 it needs 320 dpi, 640 / 1080. Taking the
        // shorter side lets the landscape size pass by the same rule.
        EXPECT_NEAR(320.0f * Screen::dpi() / 160.0f / across, 320.0f / 540.0f, 1e-5f)
            << s.width << "x" << s.height;
    }
}
