/*
 * Checks canvases placed in the 3D scene, from their transforms through the mesh built for them to
 * the pixels drawn. Layout works in canvas units and the transform's scale turns these into world
 * units, while WorldCanvasRenderer gathers the widgets into a mesh with one submesh per texture.
 * Most tests call Rebuild themselves and read that mesh without any graphics backend. The last
 * fixture starts an off-screen backend and reads back the centre pixel. The base fixture's screen
 * canvas stays in the scene, so the tests can tell the two kinds apart.
 */
#include <algorithm>
#include <cstdlib>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/world_canvas.h"
#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

// A camera at the origin looking along +Z and a 400 x 200 world-space
// canvas 10 units in front of it, at 0.01 world units per canvas unit.
class WorldCanvasTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        // Blue, so that a half transparent red panel shows as a mix of the two.
        camera->backgroundColor = Color(0, 0, 1);
        holder = GameObject::Create("Holder");
        holder->transform().SetPosition({0, 0, 10});
        GameObject* go = GameObject::Create("World Canvas", &holder->transform());
        world = go->AddComponent<Canvas>();
        world->SetRenderMode(Canvas::RenderMode::WorldSpace);
        world->rectTransform()->SetSizeDelta({400, 200});
        // 400 x 200 canvas units become 4 x 2 world units.
        go->transform().SetLocalScale(Vector3::one() * 0.01f);
        // Fetched only after SetRenderMode, since switching to world space is what adds the
        // renderer.
        worldRenderer = go->GetComponent<WorldCanvasRenderer>();
    }
    Transform* worldRoot() { return world->transform(); }

    Camera* camera = nullptr;
    GameObject* holder = nullptr;
    Canvas* world = nullptr;
    WorldCanvasRenderer* worldRenderer = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(WorldCanvasTest, KeepsItsTransformAndProjectsWhereTheCameraLooks) {
    ASSERT_NE(worldRenderer, nullptr) << "world space adds the renderer";
    RectTransform* corner = Element("corner", worldRoot(), {}, {20, 20});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    Idle(3);  // layout passes must not move it to the screen
    ExpectNear(world->transform()->position(), {0, 0, 10});
    ExpectNear(world->transform()->lossyScale(), {0.01f, 0.01f, 0.01f});

    Vector3 c[4];
    world->rectTransform()->GetWorldCorners(c);
    // Corner 0 is the lower left and corner 2 the upper right: half of 4 x 2 around (0, 0, 10).
    ExpectNear(c[0], {-2, -1, 10});
    ExpectNear(c[2], {2, 1, 10});
    // Half the view height at 10 units is 10 tan 30°: 1 unit is 480 / 5.7735 pixels.
    const float pixelsPerUnit = 480.0f / (10.0f * std::tan(Mathf::Deg2Rad * 30.0f));
    Vector3 topRight = camera->WorldToScreenPoint(c[2]);
    // 480 / 5.7735 is about 83.14 pixels a unit, so the corner lands near (436.3, 563.1).
    EXPECT_NEAR(topRight.x, 270 + 2 * pixelsPerUnit, 0.05f);
    EXPECT_NEAR(topRight.y, 480 + 1 * pixelsPerUnit, 0.05f);
    // Children anchor inside the canvas's own rectangle.
    corner->GetWorldCorners(c);
    ExpectNear(c[2], {2, 1, 10});
    // The 20 x 20 element is 0.2 units wide and high, and its pivot holds it in the canvas's upper
    // right corner.
    ExpectNear(c[0], {1.8f, 0.8f, 10});

    // Turned a quarter about y, the panel runs along z.
    holder->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    world->rectTransform()->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 0, 1e-4f);
    // Compared without its sign, so the test does not depend on which way the panel turns.
    EXPECT_NEAR(std::fabs(c[0].z - 10), 2, 1e-4f);
}

TEST_F(WorldCanvasTest, CanBeBuiltBeforeItsCreationStepRuns) {
    // As a template builder does: creation steps wait until the tree is whole.
    Runtime::BeginDeferredAwake();
    GameObject* go = GameObject::Create("Bar", &holder->transform());
    auto* bar = go->AddComponent<Canvas>();
    bar->SetRenderMode(Canvas::RenderMode::WorldSpace);
    bar->rectTransform()->SetSizeDelta({100, 40});
    go->transform().SetLocalPosition({0, 3, 0});
    go->transform().SetLocalScale(Vector3::one() * 0.01f);
    ImageElement("fill", &go->transform(), {}, {100, 40});
    Runtime::EndDeferredAwake();
    Idle(2);
    Vector3 c[4];
    bar->rectTransform()->GetWorldCorners(c);
    // 100 x 40 units are 1 x 0.4 in the world, centred 3 above the holder: y from 2.8 to 3.2.
    ExpectNear(c[0], {-0.5f, 2.8f, 10});
    ExpectNear(c[2], {0.5f, 3.2f, 10});
    auto* renderer = go->GetComponent<WorldCanvasRenderer>();
    ASSERT_NE(renderer, nullptr);
    renderer->Rebuild();
    // One image makes a single quad.
    EXPECT_EQ(renderer->mesh().vertexCount(), 4);
}

TEST_F(WorldCanvasTest, ImagesAndTextBuildIntoTheWorldMeshNotTheOverlay) {
    auto* group = world->gameObject()->AddComponent<CanvasGroup>();
    // The group's alpha multiplies the alpha of the widgets below it and leaves their colour
    // alone, as the vertex checks show.
    group->SetAlpha(0.5f);
    Image* back = ImageElement("back", worldRoot(), {}, {400, 200});
    back->SetColor({1, 0, 0, 1});
    Text* label =
        Element("label", worldRoot(), {0, 40}, {400, 80})->gameObject()->AddComponent<Text>();
    label->SetBold(true);
    label->SetFontSize(40);
    label->SetText("Very Fat");
    Idle();
    // Widgets of a world canvas go into its mesh, so the list used for screen drawing stays empty.
    EXPECT_TRUE(world->drawList().empty());

    UI::BuildDrawLists(true);
    EXPECT_TRUE(Overlay::submitted().empty()) << "only the screen canvas submits, and it is empty";
    Overlay::ClearSubmitted();

    worldRenderer->Rebuild();
    const Mesh& mesh = worldRenderer->mesh();
    ASSERT_EQ(worldRenderer->textures().size(), 2u);
    // The image has no texture and the label uses its font's atlas for size 40, so they cannot
    // share a submesh.
    ASSERT_EQ(mesh.subMeshCount(), 2);
    EXPECT_EQ(worldRenderer->textures()[0], nullptr) << "the plain image first";
    EXPECT_EQ(worldRenderer->textures()[1], label->font()->AtlasFor(40).texture);
    EXPECT_EQ(worldRenderer->materials.size(), 2u);
    // Seven letters at six indices each come to 42; the space draws nothing.
    EXPECT_GT(mesh.triangles(1).size(), 6u * 5) << "a quad for each letter";
    // The image's corners are the canvas's corners in the world, at half alpha.
    Vector3 lo = mesh.vertices[mesh.triangles(0)[0]], hi = lo;
    for (uint32_t i : mesh.triangles(0)) {
        lo = Vector3::Min(lo, mesh.vertices[i]);
        hi = Vector3::Max(hi, mesh.vertices[i]);
        EXPECT_NEAR(mesh.colors[i].a, 0.5f, 1e-4f);
        EXPECT_NEAR(mesh.colors[i].r, 1.0f, 1e-4f);
    }
    ExpectNear(lo, {-2, -1, 10});
    ExpectNear(hi, {2, 1, 10});
    for (uint32_t i : mesh.triangles(1)) {
        // The label is 80 units high and centred 40 above the middle, so it spans 0 to 0.8 in the
        // world; the margin allows for glyphs reaching slightly below.
        EXPECT_GT(mesh.vertices[i].y, -0.05f) << "the label sits in the upper half";
        EXPECT_NEAR(mesh.vertices[i].z, 10, 1e-4f);
    }

    group->SetAlpha(0);
    worldRenderer->Rebuild();
    EXPECT_EQ(worldRenderer->renderMesh(), nullptr) << "a faded canvas draws nothing";
    // Back to opaque, so that the missing mesh can only be due to the disabled canvas.
    group->SetAlpha(1);
    world->SetEnabled(false);
    worldRenderer->Rebuild();
    EXPECT_EQ(worldRenderer->renderMesh(), nullptr);
}

TEST_F(WorldCanvasTest, SliderFillGrowsWithTheValue) {
    // A bare rectangle without an image, so the mesh holds the fill's vertices and nothing else.
    RectTransform* track = Element("track", worldRoot(), {}, {400, 40});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    RectTransform* fillArea =
        UITest::Element("fill", &track->gameObject()->transform(), {}, {0, 0});
    fillArea->gameObject()->AddComponent<Image>();
    slider->SetFillRect(fillArea);
    auto widthAt = [&](float value) {
        slider->SetValueWithoutNotify(value);
        worldRenderer->Rebuild();
        const Mesh& mesh = worldRenderer->mesh();
        // At zero the fill leaves no vertices, and the starting bounds would give a meaningless
        // width.
        if (mesh.vertices.empty()) return 0.0f;
        float x0 = 1e9f, x1 = -1e9f;
        for (const Vector3& v : mesh.vertices) {
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
        }
        EXPECT_NEAR(x0, -2, 1e-4f) << "grows from the left end";
        return x1 - x0;
    };
    // A quarter of the track's 4 world units.
    EXPECT_NEAR(widthAt(0.25f), 1, 1e-4f);
    EXPECT_NEAR(widthAt(1), 4, 1e-4f);
    EXPECT_EQ(widthAt(0), 0.0f);
}

TEST_F(WorldCanvasTest, PointerPassesThroughWorldCanvases) {
    ImageElement("panel", worldRoot(), {}, {400, 200});
    // The panel's centre projects to the middle of the screen, (270, 480).
    Vector3 centre = camera->WorldToScreenPoint({0, 0, 10});
    Vector2 at{centre.x, centre.y};
    Idle();
    EXPECT_TRUE(UI::RaycastAll(at).empty());
    // A screen button at the same point is hit, so the empty result before was due to the panel's
    // world canvas and not to a wrong position.
    Image* button = ImageElement("button", root(), {}, {100, 100});
    std::vector<GameObject*> hits = UI::RaycastAll(at);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], button->gameObject());
}

TEST_F(WorldCanvasTest, HeadlessBuildsNothing) {
    ImageElement("panel", worldRoot(), {}, {400, 200});
    // The panel would give a mesh if it were rebuilt, but frames under the headless backend leave
    // it empty.
    Graphics::Init(GraphicsBackend::Headless, 540, 960);
    Idle(5);
    EXPECT_TRUE(worldRenderer->mesh().vertices.empty());
    // Stopped here because this fixture's TearDown does not do it.
    Graphics::Shutdown();
}

// Allows for rounding in blending and in the 8-bit target; alpha is not compared.
bool Near(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

// Drawn for real, off-screen, by the scene camera.
class WorldCanvasDrawTest : public WorldCanvasTest {
  protected:
    void SetUp() override {
        // Cleared before Graphics::Init, so that the off-screen backend finds no display to
        // connect to.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        WorldCanvasTest::SetUp();
        // Keeps scene settings left by another test out of the pixels.
        RenderSettings::Reset();
        ASSERT_TRUE(Graphics::Init(GraphicsBackend::Offscreen, 64, 96));
    }
    void TearDown() override {
        // Undoes SetUp in reverse: graphics first, then the scene.
        Graphics::Shutdown();
        WorldCanvasTest::TearDown();
    }
    // Each call runs one frame, so changes made just before it are in the picture. The failure
    // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    Color32 CentrePixel() {
        Idle();
        Texture t;
        EXPECT_TRUE(Graphics::CaptureScreen(t));
        // The middle of the 64 x 96 target, straight along the camera's axis.
        return t.GetPixel32(32, 48);
    }
};

TEST_F(WorldCanvasDrawTest, ShowsInTheSceneAndHidesBehindNearerObjects) {
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255};
    Image* panel = ImageElement("panel", worldRoot(), {}, {400, 200});
    panel->SetColor({1, 0, 0, 1});
    EXPECT_TRUE(Near(CentrePixel(), red));

    auto* group = world->gameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    Color32 half = CentrePixel();
    // Half of red over the blue background gives about 128 in both channels.
    EXPECT_NEAR(half.r, 128, 3);
    EXPECT_NEAR(half.b, 128, 3);
    group->SetAlpha(1);

    // An opaque cube between the camera and the canvas hides it; one behind does not.
    GameObject* cube = GameObject::Create("Cube");
    cube->AddComponent<MeshFilter>()->mesh = Primitives::Cube();
    // Unlit, so the pixel shows the material's green as set.
    auto material = std::make_shared<Material>("unlit");
    material->SetColor(Color(0, 1, 0));
    cube->AddComponent<MeshRenderer>()->SetMaterial(material);
    // The canvas is at z 10, so 14 lies behind it and 6 in front; one cube serves both cases.
    cube->transform().SetPosition({0, 0, 14});
    EXPECT_TRUE(Near(CentrePixel(), red));
    cube->transform().SetPosition({0, 0, 6});
    EXPECT_TRUE(Near(CentrePixel(), green));
}

}  // namespace
}  // namespace uitest
