/*
 * Builds meshes by sweeping a cross-section along a spline and checks their vertex layout, texture
 * coordinates, winding and shape. Vertices are stored ring after ring, so index r * ring + j is
 * profile vertex j of ring r, and the tests rely on that order. Most call Build directly; the last
 * one lets runtime ticks build the mesh and rebuild it after a control point moves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_mesh.h"
#include "spline_fixture.h"

using namespace engine;
using spline_test::ExpectNear;
using spline_test::MakeSpline;
using spline_test::SplineTest;

namespace {

// Puts the generator on the spline's own object and only sets it up; the mesh appears on Build or
// on the next tick.
SplineMesh* MakeGenerator(Spline* s, CrossSection section) {
    auto* gen = s->gameObject()->AddComponent<SplineMesh>();
    gen->section = std::move(section);
    gen->ringSpacing = 0.5f;
    gen->vPerUnit = 0.25f;
    return gen;
}

}  // namespace

TEST_F(SplineTest, RoadMeshHasOneRingPerSpacingAndVGrowingAlongTheLength) {
    Spline* s = MakeSpline("road", {{0, 0, 0}, {0, 0, 4}, {0, 0, 10}});
    SplineMesh* gen = MakeGenerator(s, CrossSection::Road(4.0f, 0.3f, 0.3f));
    SplineMeshOutput* out = gen->Build();
    ASSERT_NE(out, nullptr);
    std::shared_ptr<Mesh> mesh = out->mesh();
    ASSERT_NE(mesh, nullptr);
    const int ring = 14;  // seven faces, two vertices each
    ASSERT_EQ(gen->section.vertices.size(), static_cast<size_t>(ring));
    // A length of 10 at a spacing of 0.5 gives 20 spans, which need 21 rings.
    EXPECT_EQ(mesh->vertexCount(), 21 * ring);
    // Each of the 20 spans has 7 faces of two triangles, or 6 indices a face: 840 in all.
    EXPECT_EQ(mesh->triangles().size(), 20u * 7u * 6u);
    ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
    for (int r = 0; r < 21; ++r)
        for (int j = 0; j < ring; ++j) {
            int i = r * ring + j;
            // v is the ring's distance times 0.25, so it reaches 2.5 at the last ring.
            EXPECT_NEAR(mesh->uv[i].y, r * 0.5f * 0.25f, 1e-4f);
            EXPECT_NEAR(mesh->vertices[i].z, r * 0.5f, 1e-3f);
            if (r > 0) {
                EXPECT_GT(mesh->uv[i].y, mesh->uv[i - ring].y);
            }
        }
    // The floor is 4 wide with borders 0.3 high beyond it.
    EXPECT_NEAR(mesh->bounds().size().x, 4.6f, 1e-3f);
    EXPECT_NEAR(mesh->bounds().size().y, 0.3f, 1e-3f);
}

TEST_F(SplineTest, GeneratedFacesPointWhereTheirNormalsDo) {
    Spline* s = MakeSpline("s", {{0, 0, 0}, {3, 0, 6}, {0, 2, 12}});
    for (CrossSection section : {CrossSection::Road(4, 0.3f, 0.3f), CrossSection::Tube(0.5f, 8),
                                 CrossSection::Rail(0.2f, 0.3f)}) {
        SplineMesh* gen = MakeGenerator(s, section);
        std::shared_ptr<Mesh> mesh = gen->Build()->mesh();
        const auto& tri = mesh->triangles();
        // An empty index list would skip the loop below and pass unnoticed.
        ASSERT_FALSE(tri.empty());
        for (size_t i = 0; i < tri.size(); i += 3) {
            Vector3 a = mesh->vertices[tri[i]], b = mesh->vertices[tri[i + 1]],
                    c = mesh->vertices[tri[i + 2]];
            // The cross product follows the index order, so a positive dot with the normal shows
            // that winding and normal agree.
            Vector3 face = Vector3::Cross(b - a, c - a);
            EXPECT_GT(Vector3::Dot(face, mesh->normals[tri[i]]), 0.0f) << "triangle " << i / 3;
        }
        // Removed at once, so the next section is built on a spline without an older generator.
        DestroyImmediate(gen);
    }
}

TEST_F(SplineTest, TubeMeshStandsAtItsRadiusAroundTheCurve) {
    Spline* s = MakeSpline("tube", {{0, 0, 0}, {2, 1, 5}, {0, 0, 10}});
    SplineMesh* gen = MakeGenerator(s, CrossSection::Tube(0.4f, 12));
    std::shared_ptr<Mesh> mesh = gen->Build()->mesh();
    // The span count is rounded up, which keeps the spacing at 0.5 or less: a length of 11.2 would
    // give 23 spans and 24 rings.
    int rings = static_cast<int>(std::ceil(s->length() / 0.5f)) + 1;
    EXPECT_EQ(mesh->vertexCount(), rings * 13);
    for (int r = 0; r < rings; ++r) {
        float d = s->length() * r / (rings - 1);
        Vector3 centre = s->GetPointAtDistance(d);
        for (int j = 0; j < 13; ++j)
            EXPECT_NEAR(Vector3::Distance(mesh->vertices[r * 13 + j], centre), 0.4f, 1e-3f);
        // Twelve sides take 13 vertices, because the seam is doubled to let u end at 1 instead of
        // wrapping to 0.
        EXPECT_NEAR(mesh->uv[r * 13 + 12].x, 1.0f, 1e-6f);
    }
}

TEST_F(SplineTest, OutputRendererCanBeSwitchedOffAndTheMeshFollowsTheSpline) {
    Spline* s = MakeSpline("road", {{0, 0, 0}, {0, 0, 10}});
    MakeGenerator(s, CrossSection::Rail(0.2f, 0.2f));
    Runtime::Tick(1.0f / 60.0f);  // the generator builds on its first frame
    auto* out = s->GetComponentInChildren<SplineMeshOutput>();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->gameObject()->name(), "mesh");
    ASSERT_NE(out->renderer(), nullptr);
    EXPECT_EQ(out->renderer()->renderMesh(), out->mesh().get());
    EXPECT_TRUE(out->rendererEnabled());
    out->SetRendererEnabled(false);
    EXPECT_FALSE(out->renderer()->enabled());

    EXPECT_EQ(out->mesh()->vertexCount(), 21 * 8);
    // No Build call follows: the tick has to notice the move, even with the renderer off. The
    // length of 20 then gives 41 rings of 8 vertices.
    s->lastVisibleControlPoint()->SetLocalPosition({0, 0, 20});
    Runtime::Tick(1.0f / 60.0f);
    EXPECT_EQ(out->mesh()->vertexCount(), 41 * 8);
}
