/*
 * Tests a line drawn through marker objects: when it is recalculated, how it is baked into a mesh,
 * and how it fades and scrolls. The fixture builds a camera, a line object with a child for the
 * baked mesh, and three markers. Expected points are made by running LineSmoother over the
 * markers' current positions, so the tests check how the parts are connected and not the smoothing
 * itself. Live drawing goes to the line renderer, while baking fills the output mesh filter.
 */
#include "game/track/curved_line_renderer.h"

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "game/track/curved_line_point.h"
#include "game/track/line_smoother.h"
#include "trackbuild_fixture.h"

using engine::GameObject;
using engine::Vector3;

class CurvedLineRendererTest : public TrackbuildFixture {
  protected:
    void SetUp() override {
        TrackbuildFixture::SetUp();
        GameObject* cam = GameObject::Create("camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 5, -10});
        camera = cam->AddComponent<engine::Camera>();

        GameObject* go = GameObject::Create("line");
        // The offset of 2 along x makes world and local coordinates differ, which the bake test
        // needs to see that the mesh was converted.
        go->transform().SetPosition({2, 0, 0});
        line = go->AddComponent<engine::LineRenderer>();
        // The line and the output get separate materials, so a test can tell which of the two was
        // scrolled or tinted.
        line->SetMaterial(std::make_shared<engine::Material>("scrolling"));
        auto* output = GameObject::Create("output", &go->transform());
        outputFilter = output->AddComponent<engine::MeshFilter>();
        outputRenderer = output->AddComponent<engine::MeshRenderer>();
        outputRenderer->SetMaterial(std::make_shared<engine::Material>("transparent"));
        curved = go->AddComponent<CurvedLineRenderer>();
        curved->lineRenderer = line;
        curved->outputMeshFilter = outputFilter;
        curved->outputMeshRenderer = outputRenderer;
        // Markers are children of the line object but are placed in world space, so the offset of
        // 2 does not shift them.
        for (Vector3 p : {Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 2)}) {
            auto* marker =
                GameObject::Create("marker", &go->transform())->AddComponent<CurvedLinePoint>();
            marker->transform()->SetPosition(p);
            curved->linePoints.push_back(marker);
        }
    }

    // World positions in the order of linePoints, read at the time of the call, so it has to be
    // called again after a marker moves.
    std::vector<Vector3> MarkerPositions() const {
        std::vector<Vector3> out;
        for (CurvedLinePoint* p : curved->linePoints)
            out.push_back(p->transform()->position());
        return out;
    }

    engine::Camera* camera = nullptr;
    engine::LineRenderer* line = nullptr;
    engine::MeshFilter* outputFilter = nullptr;
    engine::MeshRenderer* outputRenderer = nullptr;
    CurvedLineRenderer* curved = nullptr;
};

TEST_F(CurvedLineRendererTest, RealtimeLineFollowsItsMarkersAndRebuildsOnlyWhenOneMoves) {
    curved->realtimeMode = true;
    curved->lineWidth = 0.25f;
    Frames(1);
    const auto expected = LineSmoother::SmoothLine(MarkerPositions(), curved->lineSegmentSize);
    ASSERT_EQ(line->positionCount(), static_cast<int>(expected.size()));
    EXPECT_EQ(line->positions(), expected);
    EXPECT_FLOAT_EQ(line->startWidth, 0.25f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.25f);

    // Markers at rest: the line renderer is left alone.
    line->SetPositionCount(0);
    Frames(3);
    // Zero serves as a sign of no rebuild: any recalculation would have filled the positions
    // again.
    EXPECT_EQ(line->positionCount(), 0);
    // A move below the engine's equality threshold is no move.
    curved->linePoints[1]->transform()->SetPosition({0, 0, 1.000001f});
    Frames(1);
    EXPECT_EQ(line->positionCount(), 0);

    // A move of 2 units is well over the threshold, so the emptied line has to be filled again
    // from the new positions.
    curved->linePoints[2]->transform()->SetPosition({3, 0, 2});
    Frames(1);
    EXPECT_EQ(line->positions(),
              LineSmoother::SmoothLine(MarkerPositions(), curved->lineSegmentSize));
}

TEST_F(CurvedLineRendererTest, LineStaysStillWhenNotRealtime) {
    Frames(2);
    // realtimeMode is not set here, so the default applies and frames alone leave the line empty
    // until CalculateLine is called.
    EXPECT_EQ(line->positionCount(), 0);
    curved->CalculateLine();
    // Three markers must yield more than three points, because smoothing adds points between them.
    EXPECT_GT(line->positionCount(), 3);
    // linePositions keeps the raw marker positions, not the smoothed ones.
    EXPECT_EQ(curved->linePositions, MarkerPositions());
}

TEST_F(CurvedLineRendererTest, GetLineReadyBakesOnceTwoFrameEndsLaterIntoTheLinesOwnSpace) {
    curved->GetLineReady();
    // The flag is set at once, before a mesh exists, so it marks a bake as claimed and not as
    // finished.
    EXPECT_TRUE(curved->meshBaked);
    EXPECT_EQ(curved->relativeLinePositions.size(), 3u);
    // The faint tint of 20 / 255, about 0.078, is already applied at the time of the call.
    EXPECT_NEAR(outputRenderer->material()->GetColor("_TintColor").a, 20.0f / 255.0f, 1e-6f);
    Frames(1);
    // After one frame nothing has changed yet: the mesh is missing and the line still shows. The
    // second frame brings the mesh and switches off both the line and this component.
    EXPECT_EQ(outputFilter->mesh, nullptr);
    EXPECT_TRUE(line->enabled());
    Frames(1);
    ASSERT_NE(outputFilter->mesh, nullptr);
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(curved->enabled());

    // The strip around the markers, moved into the line object's space.
    const engine::Mesh& baked = *outputFilter->mesh;
    ASSERT_GT(baked.vertexCount(), 0);
    const engine::Bounds& b = baked.bounds();
    const Vector3 lo = b.min(), hi = b.max();
    // The markers span x 0 to 1 in the world. Less the object's 2 that is -2 to -1, while z stays
    // 0 to 2. The tolerance leaves room for the width of the strip.
    EXPECT_NEAR(lo.x, -2.0f, 0.2f);
    EXPECT_NEAR(hi.x, -1.0f, 0.2f);
    EXPECT_NEAR(lo.z, 0.0f, 0.2f);
    EXPECT_NEAR(hi.z, 2.0f, 0.2f);

    std::shared_ptr<engine::Mesh> first = outputFilter->mesh;
    // The first bake disabled the component, so it is enabled again to show that a second call
    // still keeps the same mesh.
    curved->SetEnabled(true);
    curved->GetLineReady();
    Frames(3);
    EXPECT_EQ(outputFilter->mesh, first);
}

TEST_F(CurvedLineRendererTest, BakeMeshNowKeepsTheLineRendererOn) {
    // The line needs its points before it can be baked, since BakeMeshNow is called here without
    // GetLineReady.
    curved->CalculateLine();
    curved->BakeMeshNow(camera);
    ASSERT_NE(outputFilter->mesh, nullptr);
    EXPECT_GT(outputFilter->mesh->vertexCount(), 0);
    // Unlike the delayed bake, the direct one leaves the line and the component enabled.
    EXPECT_TRUE(line->enabled());
    EXPECT_TRUE(curved->enabled());
}

TEST_F(CurvedLineRendererTest, HideLinesFadesTheTintOutThenHidesTheObject) {
    // A known starting alpha gives the midway check its upper bound.
    outputRenderer->material()->SetColor("_TintColor", engine::Color(1, 1, 1, 0.8f));
    curved->HideLines();
    // Six frames are 0.1 s, part of the way through the fade. Thirty more, 0.6 s in all, must be
    // enough for it to end and hide the object.
    Frames(6);
    EXPECT_TRUE(curved->gameObject()->activeSelf());
    const float midway = outputRenderer->material()->GetColor("_TintColor").a;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 0.8f);
    Frames(30);
    EXPECT_FLOAT_EQ(outputRenderer->material()->GetColor("_TintColor").a, 0.0f);
    EXPECT_FALSE(curved->gameObject()->activeSelf());
}

TEST_F(CurvedLineRendererTest, AnimateLineScrollsThreeTextureWidthsASecond) {
    Frames(1);
    for (bool realtime : {false, true}) {
        curved->realtimeMode = realtime;
        // Live mode scrolls the line's own material, otherwise the output's. The reference is
        // taken once and has to show the changes made by AnimateLine.
        engine::Material& material = realtime ? *line->material() : *outputRenderer->material();
        // One call per frame adds up 30 frames of 1/60 s: 0.5 s times 3 gives the offset of 1.5.
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            curved->AnimateLine();
        }
        EXPECT_NEAR(material.GetTextureOffset("_MainTex").x, 1.5f, 1e-3f) << realtime;
        EXPECT_FLOAT_EQ(material.GetTextureOffset("_MainTex").y, 0.0f);
    }
}

TEST_F(CurvedLineRendererTest, GizmoSettingsAreCopiedOntoEveryMarker) {
    curved->showGizmos = false;
    curved->gizmoSize = 0.4f;
    curved->gizmoColor = engine::Color::blue();
    // Called by hand, because copying the settings to the markers happens inside this call.
    curved->OnDrawGizmos();
    for (CurvedLinePoint* p : curved->linePoints) {
        EXPECT_FALSE(p->showGizmo);
        EXPECT_FLOAT_EQ(p->gizmoSize, 0.4f);
        EXPECT_EQ(p->gizmoColor, engine::Color::blue());
    }
}
