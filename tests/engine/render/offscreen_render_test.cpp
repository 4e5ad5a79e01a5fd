/*
 * Renders small scenes into an offscreen target and checks single pixels of the result, covering
 * visibility, blending, lighting, fog, sky, uploads, textures, shadows, render textures and
 * overlays. A typical test makes a camera, adds objects, calls Frame() for an image and compares
 * pixels or draw statistics. Pixel positions are fixed or come from the camera's own projection,
 * and the colours are chosen so that a wrong result lands far from the expected one. MakeCamera()
 * without a colour clears to blue, which is why blue stands for background in many checks.
 */
#include <gtest/gtest.h>

#include "engine/render/draw2d.h"
#include "render_fixture.h"

using namespace engine;
using namespace render_test;

namespace {
const Color32 kRed{255, 0, 0, 255};
const Color32 kBlue{0, 0, 255, 255};
}  // namespace

TEST_F(OffscreenTest, UnlitCubeOverClearColour) {
    MakeCamera(Color(0, 0, 1));
    MakeObject(Primitives::Cube(), Unlit(Color(1, 0, 0)), {0, 0, 4});
    Texture t = Frame();
    ASSERT_EQ(t.width(), kWidth);
    ASSERT_EQ(t.height(), kHeight);
    EXPECT_TRUE(Near(t.GetPixel32(kWidth / 2, kHeight / 2), kRed));
    // Points close to two opposite corners miss the cube and show the clear colour.
    EXPECT_TRUE(Near(t.GetPixel32(2, 2), kBlue));
    EXPECT_TRUE(Near(t.GetPixel32(kWidth - 3, kHeight - 3), kBlue));
    EXPECT_GE(Graphics::stats().lastFrameDrawCalls, 1);
}

TEST_F(OffscreenTest, ObjectsOffCentreLandWhereTheCameraProjectsThem) {
    Camera* cam = MakeCamera();
    auto* r = MakeObject(Primitives::Cube(), Unlit(Color(1, 0, 0)), {0.9f, -1.2f, 6});
    r->transform()->SetLocalScale(Vector3::one() * 0.4f);
    Texture t = Frame();
    // Screen points and GetPixel32 share the same origin and direction, so the projected position
    // can be used as a pixel index without flipping y.
    Vector3 s = cam->WorldToScreenPoint({0.9f, -1.2f, 6});
    EXPECT_TRUE(Near(t.GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y)), kRed));
    // Mirrored across the centre is empty sky.
    EXPECT_TRUE(
        Near(t.GetPixel32(kWidth - static_cast<int>(s.x), kHeight - static_cast<int>(s.y)), kBlue));
}

// Covers three separate ways to hide a renderer: a disabled component, an inactive object and a
// layer left out of the camera's mask. The cubes sit at the screen centre, so one that leaks
// through turns the tested pixel red.
TEST_F(OffscreenTest, HiddenRenderersAreNotDrawn) {
    Camera* cam = MakeCamera();
    auto* disabled = MakeObject(Primitives::Cube(), Unlit(Color(1, 0, 0)), {0, 0, 4});
    disabled->SetEnabled(false);
    auto* inactive = MakeObject(Primitives::Cube(), Unlit(Color(1, 0, 0)), {0, 0, 5});
    inactive->gameObject()->SetActive(false);
    auto* culledLayer = MakeObject(Primitives::Cube(), Unlit(Color(1, 0, 0)), {0, 0, 6});
    culledLayer->gameObject()->SetLayer(5);
    // Clears bit 5 and leaves the other layers visible.
    cam->cullingMask = ~(1 << 5);
    Texture t = Frame();
    EXPECT_TRUE(Near(t.GetPixel32(kWidth / 2, kHeight / 2), kBlue));
    // Zero draws shows that the cubes were skipped, not merely covered.
    EXPECT_EQ(Graphics::stats().lastFrameDrawCalls, 0);
}

TEST_F(OffscreenTest, NearerOpaqueWinsAndTransparentBlendsOverIt) {
    MakeCamera(Color(0, 0, 0));
    // The far cube must leave no trace: seen through the glass, green would give about (128, 255,
    // 128) instead.
    MakeObject(Primitives::Cube(), Unlit(Color(0, 1, 0)), {0, 0, 8});
    MakeObject(Primitives::Cube(), Unlit(Color(1, 0, 0)), {0, 0, 4});
    auto glass = std::make_shared<Material>("unlit_transparent");
    glass->SetColor(Color(1, 1, 1, 0.5f));
    MakeObject(Primitives::Quad(), glass, {0, 0, 2});
    Color32 c = Frame().GetPixel32(kWidth / 2, kHeight / 2);
    // Half white over red: (255, 128, 128).
    EXPECT_NEAR(c.r, 255, 3);
    EXPECT_NEAR(c.g, 128, 4);
    EXPECT_NEAR(c.b, 128, 4);
}

TEST_F(OffscreenTest, LitFacesTowardsTheLightAreBrighter) {
    Camera* cam = MakeCamera(Color(0, 0, 0));
    cam->transform()->SetPosition({0, 3, -3});
    cam->transform()->LookAt({0, 0, 0});
    GameObject* lightGo = GameObject::Create("Sun");
    lightGo->AddComponent<Light>();
    // An object's forward is the direction in which its light travels, so the top face gets it
    // head on.
    lightGo->transform().SetForward({0, -1, 0});  // straight down
    auto lit = std::make_shared<Material>("lit");
    lit->SetColor(Color(0.5f, 0.5f, 0.5f));
    MakeObject(Primitives::Cube(), lit, {0, 0, 0});
    Texture t = Frame();
    // The top face (facing the light) and the front face (side-lit).
    Vector3 top = cam->WorldToScreenPoint({0, 0.5f, 0});
    // The front face looks towards the camera at z = -3, so its centre plane is z = -0.5; the
    // point is a little below the middle.
    Vector3 front = cam->WorldToScreenPoint({0, -0.25f, -0.5f});
    Color32 a = t.GetPixel32(static_cast<int>(top.x), static_cast<int>(top.y));
    Color32 b = t.GetPixel32(static_cast<int>(front.x), static_cast<int>(front.y));
    // The front face is at right angles to the light, so it must be clearly darker than the top,
    // yet not black.
    EXPECT_GT(a.r, b.r + 20);
    EXPECT_GT(b.r, 0);
}

TEST_F(OffscreenTest, FogFadesDistantObjectsIntoTheFogColour) {
    MakeCamera(Color(0, 0, 0));
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0, 1, 0);
    RenderSettings::fogStartDistance = 1;
    // The cube's nearest face is at depth 9.5, far past the end distance of 3, so the fog replaces
    // its red entirely.
    RenderSettings::fogEndDistance = 3;
    MakeObject(Primitives::Cube(), Unlit(Color(1, 0, 0)), {0, 0, 10});
    EXPECT_TRUE(Near(Frame().GetPixel32(kWidth / 2, kHeight / 2), Color32{0, 255, 0, 255}));
}

TEST_F(OffscreenTest, SkyClearDrawsTheGradient) {
    Camera* cam = MakeCamera();
    cam->clearFlags = Camera::ClearFlags::Sky;
    RenderSettings::skyTopColor = Color(0, 0, 1);
    RenderSettings::skyHorizonColor = Color(1, 1, 1);
    // Pitching up by 30 degrees moves the horizon towards the bottom of the image, so the low
    // pixel should be whiter than the high one.
    cam->transform()->SetEulerAngles({-30, 0, 0});  // looking up
    Texture t = Frame();
    Color32 low = t.GetPixel32(kWidth / 2, 1), high = t.GetPixel32(kWidth / 2, kHeight - 2);
    EXPECT_GT(low.r, high.r + 50);
    // Blue is 1 in both sky colours, so it stays full along the gradient; red is the channel that
    // tells top from horizon.
    EXPECT_GE(high.b, 250);
}

TEST_F(OffscreenTest, MeshUploadsOnlyWhenItsVersionChanges) {
    MakeCamera();
    auto mesh = Primitives::Cube(Color(1, 0, 0));
    // A white material leaves the mesh's own vertex colours visible, which the recolouring below
    // depends on.
    MakeObject(mesh, Unlit(Color::white()), {0, 0, 4});
    MakeObject(mesh, Unlit(Color::white()), {2, 0, 6});  // shared: still one upload
    // The count covers uploads since the fixture's start: one for the first frame, none for the
    // next two, and one more after the edit.
    Graphics::RenderFrame();
    EXPECT_EQ(Graphics::stats().meshUploads, 1);
    Graphics::RenderFrame();
    Graphics::RenderFrame();
    EXPECT_EQ(Graphics::stats().meshUploads, 1);
    Primitives::SetColor(*mesh, Color(0, 1, 0));  // edits bump the version
    Texture t = Frame();
    EXPECT_EQ(Graphics::stats().meshUploads, 2);
    EXPECT_TRUE(Near(t.GetPixel32(kWidth / 2, kHeight / 2), Color32{0, 255, 0, 255}));
}

TEST_F(OffscreenTest, TexturePixelsAppearAfterApply) {
    MakeCamera();
    auto tex = std::make_shared<Texture>(2, 2);
    // Point filtering returns exact texel colours, and the white material doesn't tint them.
    tex->filterMode = FilterMode::Point;
    tex->Fill(Color(1, 1, 0));
    tex->Apply();
    auto mat = Unlit(Color::white());
    mat->SetTexture("_MainTex", tex);
    MakeObject(Primitives::Cube(), mat, {0, 0, 4});
    EXPECT_TRUE(Near(Frame().GetPixel32(kWidth / 2, kHeight / 2), Color32{255, 255, 0, 255}));
    tex->Fill(Color(0, 1, 1));
    // Written but not applied: the GPU copy stays.
    EXPECT_TRUE(Near(Frame().GetPixel32(kWidth / 2, kHeight / 2), Color32{255, 255, 0, 255}));
    // Only Apply publishes the pixels written by Fill, so the new colour shows from the next
    // frame.
    tex->Apply();
    EXPECT_TRUE(Near(Frame().GetPixel32(kWidth / 2, kHeight / 2), Color32{0, 255, 255, 255}));
}

TEST_F(OffscreenTest, TextureOffsetScrollsTheImage) {
    MakeCamera();
    // Left half red, right half green.
    auto tex = std::make_shared<Texture>(2, 1);
    // Without filtering the two texels keep a sharp border; repeat wrapping lets coordinates
    // pushed past 1 come round again.
    tex->filterMode = FilterMode::Point;
    tex->wrapMode = WrapMode::Repeat;
    tex->SetPixel(0, 0, Color(1, 0, 0));
    tex->SetPixel(1, 0, Color(0, 1, 0));
    tex->Apply();
    auto mat = std::make_shared<Material>("scrolling");
    mat->SetTexture("_MainTex", tex);
    auto* r = MakeObject(Primitives::Quad(), mat, {0, 0, 2});
    r->transform()->SetLocalScale({3, 3, 1});
    // The scrolling shader is lit, so compare channels rather than exact colours.
    Color32 left = Frame().GetPixel32(kWidth / 2 - 6, kHeight / 2);
    // Six pixels left of the centre falls in the left half of the quad, on the red texel.
    EXPECT_GT(left.r, 100);
    EXPECT_LT(left.g, 20);
    // Half the width is exactly one texel here: a point at u = 0.4 now reads u = 0.9, in the green
    // half.
    mat->SetTextureOffset("_MainTex", {0.5f, 0});
    left = Frame().GetPixel32(kWidth / 2 - 6, kHeight / 2);
    EXPECT_GT(left.g, 100);
    EXPECT_LT(left.r, 20);
}

TEST_F(OffscreenTest, SubMeshesUseTheirOwnMaterials) {
    MakeCamera();
    auto mesh = Primitives::Quad();
    // Split the quad's two triangles into two sub-meshes.
    auto tris = mesh->triangles(0);
    // Three indices make a triangle, so the list is cut after the third. Both parts go on using
    // the same vertices.
    mesh->SetTriangles({tris.begin(), tris.begin() + 3}, 0);
    mesh->SetTriangles({tris.begin() + 3, tris.end()}, 1);
    auto* r = MakeObject(mesh, Unlit(Color(1, 0, 0)), {0, 0, 1});
    r->transform()->SetLocalScale({4, 4, 1});
    // Materials match sub-meshes by index: the one given to MakeObject paints sub-mesh 0 and this
    // one sub-mesh 1.
    r->materials.push_back(Unlit(Color(0, 1, 0)));
    Texture t = Frame();
    // The first triangle (0,1,2) covers the top-left, the second the bottom-right.
    EXPECT_TRUE(Near(t.GetPixel32(kWidth / 2 - 10, kHeight / 2 + 10), kRed));
    EXPECT_TRUE(Near(t.GetPixel32(kWidth / 2 + 10, kHeight / 2 - 10), Color32{0, 255, 0, 255}));
}

TEST_F(OffscreenTest, ShadowCastersDarkenTheGroundBelowThem) {
    Camera* cam = MakeCamera();
    cam->transform()->SetPosition({0, 4, -4});
    cam->transform()->LookAt({0, 0, 0});
    auto ground = MakeObject(Primitives::Plane(), Unlit(Color(1, 1, 1)), {0, 0, 0});
    (void)ground;
    auto* ball = MakeObject(Primitives::Sphere(), Unlit(Color(1, 0, 0)), {1, 1, 0});
    // The shadow is set up on the ball itself, with its own radius and ground height; the ground
    // needs no setting to receive it.
    ball->castShadow = true;
    ball->shadowRadius = 0.8f;
    ball->shadowGroundY = 0;
    Texture t = Frame();
    // This ground point is about 0.36 from the spot straight below the ball, inside the radius of
    // 0.8, while the other is 2.5 away.
    Vector3 under = cam->WorldToScreenPoint({1.2f, 0, -0.3f});
    Vector3 away = cam->WorldToScreenPoint({-1.5f, 0, 0});
    Color32 shadowed = t.GetPixel32(static_cast<int>(under.x), static_cast<int>(under.y));
    Color32 open = t.GetPixel32(static_cast<int>(away.x), static_cast<int>(away.y));
    // The ground is unlit white, so darkening at the other point can come only from the shadow.
    EXPECT_TRUE(Near(open, Color32{255, 255, 255, 255}));
    EXPECT_LT(shadowed.r, 230);
}

TEST_F(OffscreenTest, CameraRendersIntoItsRenderTexture) {
    Camera* cam = MakeCamera(Color(0, 1, 0));
    auto rt = std::make_shared<RenderTexture>(16, 8);
    cam->targetTexture = rt;
    MakeObject(Primitives::Cube(), Unlit(Color(1, 0, 0)), {0, 0, 4});
    // Renders this one camera directly, without running a whole frame.
    cam->Render();
    Texture out;
    ASSERT_TRUE(rt->ReadBack(out));
    ASSERT_EQ(out.width(), 16);
    ASSERT_EQ(out.height(), 8);
    // Pixel (8, 4) is the middle of the 16 x 8 target, and (0, 0) is a corner that the cube
    // doesn't reach.
    EXPECT_TRUE(Near(out.GetPixel32(8, 4), kRed));
    EXPECT_TRUE(Near(out.GetPixel32(0, 0), Color32{0, 255, 0, 255}));
    // ReadPixels reads the active target into part of a texture.
    Graphics::SetActiveRenderTexture(rt);
    Texture part(4, 4);
    // The rectangle covers x from 6 to 9 and y from 2 to 5, so pixel (1, 1) of the part is (7, 3)
    // of the target, near its centre.
    ASSERT_TRUE(Graphics::ReadPixels(part, Rect(6, 2, 4, 4), 0, 0));
    EXPECT_TRUE(Near(part.GetPixel32(1, 1), kRed));
    // The active target is global state, so it is put back for whatever runs next.
    Graphics::SetActiveRenderTexture(nullptr);
}

TEST_F(OffscreenTest, ViewportRectLimitsTheCamera) {
    Camera* cam = MakeCamera(Color(1, 0, 0));
    cam->rect = Rect(0, 0, 0.5f, 1);
    Texture t = Frame();
    // A quarter of the width is the middle of the camera's half; three quarters is the middle of
    // the half it leaves alone.
    EXPECT_TRUE(Near(t.GetPixel32(kWidth / 4, kHeight / 2), kRed));
    // Outside the camera's rectangle nothing cleared it: still the target's start colour.
    EXPECT_FALSE(Near(t.GetPixel32(kWidth * 3 / 4, kHeight / 2), kRed));
}

TEST_F(OffscreenTest, OverlayDrawsOverTheSceneAndIsClearedAfter) {
    MakeCamera();
    DrawList2D list;
    Color32 white{255, 255, 255, 255};
    // Each vertex holds a position in pixels, a texture coordinate and a colour. The positions use
    // the same axes as GetPixel32.
    Vertex2D quad[4] = {{{10, 10}, {0, 0}, white},
                        {{30, 10}, {1, 0}, white},
                        {{30, 40}, {1, 1}, white},
                        {{10, 40}, {0, 1}, white}};
    list.AddQuad(quad, nullptr);
    // A clipped quad: only the part inside the clip shows.
    Vertex2D red[4] = {{{40, 10}, {0, 0}, {255, 0, 0, 255}},
                       {{60, 10}, {1, 0}, {255, 0, 0, 255}},
                       {{60, 40}, {1, 1}, {255, 0, 0, 255}},
                       {{40, 40}, {0, 1}, {255, 0, 0, 255}}};
    // The clip keeps x from 40 to 50 of a quad that runs to 60, so x = 45 is red and x = 55 shows
    // the background.
    list.AddQuad(red, nullptr, Rect(40, 10, 10, 30));
    Overlay::Submit(list);
    Texture t = Frame();
    EXPECT_TRUE(Near(t.GetPixel32(20, 20), white));
    EXPECT_TRUE(Near(t.GetPixel32(45, 20), kRed));
    EXPECT_TRUE(Near(t.GetPixel32(55, 20), kBlue));
    EXPECT_TRUE(Overlay::submitted().empty());
    // An overlay lasts for one frame: with nothing submitted again, the quad is gone from the next
    // image.
    EXPECT_TRUE(Near(Frame().GetPixel32(20, 20), kBlue));
}

TEST_F(OffscreenTest, RendersInTheRuntimeRenderPhase) {
    MakeCamera(Color(0, 0, 1));
    MakeObject(Primitives::Cube(), Unlit(Color(1, 0, 0)), {0, 0, 4});
    // The count is taken first because only the difference made by the tick matters.
    long frames = Graphics::stats().frames;
    Runtime::Tick(1.0f / 60);
    EXPECT_EQ(Graphics::stats().frames, frames + 1);
    Texture t;
    // Unlike the headless backend, this one has a real image, so the capture returns true.
    ASSERT_TRUE(Graphics::CaptureScreen(t));
    EXPECT_TRUE(Near(t.GetPixel32(kWidth / 2, kHeight / 2), kRed));
}

TEST_F(OffscreenTest, ScreenTargetFollowsTheScreenSize) {
    MakeCamera();
    // Resizing comes after the camera exists, so the next frame has to adapt the target to the new
    // size.
    Screen::SetSize(40, 30);
    Texture t = Frame();
    EXPECT_EQ(t.width(), 40);
    EXPECT_EQ(t.height(), 30);
    // Pixel (39, 29) is the last one of the new target, so the clear must reach its far corner.
    EXPECT_TRUE(Near(t.GetPixel32(39, 29), kBlue));
}
