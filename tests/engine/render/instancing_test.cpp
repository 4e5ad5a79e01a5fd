/*
 * Checks when the renderer merges objects into one instanced draw and that merging doesn't change
 * the picture. Opaque copies that share a mesh and a material are rendered together, then again
 * with separate materials, and the two images are compared pixel by pixel. Transparent copies must
 * stay separate.
 */
#include <gtest/gtest.h>

#include "render_fixture.h"

using namespace engine;
using namespace render_test;

namespace {
std::shared_ptr<Material> Lit(Color c) {
    auto m = std::make_shared<Material>("lit");
    m->SetColor(c);
    return m;
}
}  // namespace

TEST_F(OffscreenTest, CopiesOfOneMeshAndMaterialAreOneDraw) {
    MakeCamera(Color(0, 0, 0));
    auto cube = Primitives::Cube();
    auto red = Lit(Color(1, 0.3f, 0.2f));
    // A wall of 120 small cubes, turned and scaled each its own way.
    std::vector<MeshRenderer*> copies;
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 10; ++y) {
            auto* r = MakeObject(cube, red, {-1.1f + x * 0.2f, -1.6f + y * 0.2f, 8});
            r->transform()->SetLocalScale(Vector3(0.12f, 0.08f + 0.005f * y, 0.1f));
            r->transform()->SetRotation(Quaternion::Euler(20.0f + x * 7, 30.0f + y * 11, 5));
            copies.push_back(r);
        }
    Texture together = Frame();
    EXPECT_EQ(Graphics::stats().lastFrameDrawCalls, 1);
    EXPECT_EQ(Graphics::stats().instancedDrawCalls, 1);
    EXPECT_EQ(Graphics::stats().instances, 120);

    // The same scene with a material each, drawn one by one, looks the same.
    for (MeshRenderer* r : copies)
        r->SetMaterial(Lit(Color(1, 0.3f, 0.2f)));
    // Clears the instanced call counted for the first frame, so the zero below speaks for the
    // second frame alone.
    Graphics::ResetStats();
    Texture apart = Frame();
    EXPECT_EQ(Graphics::stats().lastFrameDrawCalls, 120);
    EXPECT_EQ(Graphics::stats().instancedDrawCalls, 0);
    int differing = 0, lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Color32 a = together.GetPixel32(x, y);
            if (!Near(a, apart.GetPixel32(x, y), 2)) ++differing;
            // Counts visibly lit pixels, because two black images would also match.
            if (a.r > 40) ++lit;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lit, 100);
}

TEST_F(OffscreenTest, TransparentCopiesStayOneDrawEach) {
    MakeCamera(Color(0, 0, 0));
    auto glass = std::make_shared<Material>("unlit_transparent");
    glass->SetColor(Color(1, 1, 1, 0.5f));
    auto quad = Primitives::Quad();
    // The quads overlap at depths 3, 4 and 5, where the blended result depends on the drawing
    // order.
    for (int i = 0; i < 3; ++i)
        MakeObject(quad, glass, {0, 0, 3.0f + i});
    Frame();
    EXPECT_EQ(Graphics::stats().lastFrameDrawCalls, 3);
    EXPECT_EQ(Graphics::stats().instancedDrawCalls, 0);
}
