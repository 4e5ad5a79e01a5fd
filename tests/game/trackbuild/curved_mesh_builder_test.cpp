/*
 * Builds tubes from a few segment transforms and checks the resulting mesh: counts, closed
 * surface, ring positions and when it is rebuilt. MakeTube prepares a component with 8 sides and a
 * radius of 0.5, and the tests then call BuildMesh themselves or let autoBuild do it over frames.
 * Segments are given in world space while the mesh is in the tube's own space, so expected
 * coordinates are shifted by the tube's position.
 */
#include "game/track/curved_mesh_builder.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "trackbuild_fixture.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

using Key = std::tuple<long, long, long>;
// Positions are rounded to steps of 0.0001, so vertices that coincide apart from float noise get
// one key: 0.5 becomes 5000. Flat tubes repeat vertices at the same place, so indices could not be
// compared instead.
Key Quantize(Vector3 v) {
    return {std::lround(v.x * 1e4f), std::lround(v.y * 1e4f), std::lround(v.z * 1e4f)};
}

// Edges by vertex position, counted over all triangles: a closed tube has
// every edge shared by two triangles except the rims of its two open ends.
int OpenEdges(const engine::Mesh& mesh, int& badEdges) {
    std::map<std::pair<Key, Key>, int> edges;
    const auto& tri = mesh.triangles(0);
    // The bound skips an incomplete last triple and also copes with an empty list, where size() -
    // 2 would wrap around.
    for (size_t t = 0; t + 2 < tri.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            Key a = Quantize(mesh.vertices[tri[t + e]]);
            // The remainder leads the third edge back to the first corner: for e = 2 it picks
            // corner 0.
            Key b = Quantize(mesh.vertices[tri[t + (e + 1) % 3]]);
            // Ordering the ends lets two triangles that run along an edge in opposite directions
            // count for the same entry.
            if (b < a) std::swap(a, b);
            ++edges[{a, b}];
        }
    int open = 0;
    badEdges = 0;
    for (const auto& [edge, count] : edges) {
        if (count == 1) ++open;
        if (count > 2) ++badEdges;
    }
    return open;
}

}  // namespace

class CurvedMeshBuilderTest : public TrackbuildFixture {
  protected:
    CurvedMeshBuilder* MakeTube(int segments, bool smooth, bool interpolate = false,
                                int resolution = 0, bool autoBuild = false) {
        // Awake is held back until the settings and segments below are in place, so the component
        // does not start on a half-filled tube.
        engine::Runtime::BeginDeferredAwake();
        GameObject* go = GameObject::Create("tube");
        go->transform().SetPosition({1, 2, 3});
        filter = go->AddComponent<engine::MeshFilter>();
        auto* tube = go->AddComponent<CurvedMeshBuilder>();
        tube->pipeRadius = 0.5f;
        tube->pipeSegmentCount = 8;
        tube->smoothNormals = smooth;
        tube->interpolate = interpolate;
        tube->interpolateResolution = resolution;
        tube->autoBuild = autoBuild;
        // Less the tube's position (1, 2, 3), segment i lies at (0, 0, 2i) in tube space; three
        // segments stand at 0, 2 and 4.
        for (int i = 0; i < segments; ++i)
            tube->AddSegment(Vector3(1, 2, 3 + 2.0f * i), Quaternion::identity());
        engine::Runtime::EndDeferredAwake();
        // With autoBuild the mesh is left to the component itself, and the test for it asserts
        // that one exists.
        if (!autoBuild) tube->InitializeMesh();
        return tube;
    }
    // Belongs to the tube made last; another call to MakeTube replaces it.
    engine::MeshFilter* filter = nullptr;
};

TEST_F(CurvedMeshBuilderTest, VertexAndIndexCountsOfSmoothFlatAndInterpolatedTubes) {
    // Smooth tubes share vertices: 3 rings of 8 are 24. Flat ones need 4 for each side: 2 gaps
    // times 8 sides times 4 are 64. Either way 2 times 8 times 6 gives 96 indices. With 5 rings
    // per span, 2 spans have 10 rings and 9 gaps.
    struct Case {
        const char* what;
        bool smooth, interpolate;
        int resolution;
        int rings, vertices, indices;
    } cases[] = {
        {"smooth", true, false, 0, 3, 24, 96},
        {"flat", false, false, 0, 3, 64, 96},
        {"smooth, interpolated", true, true, 5, 10, 80, 9 * 8 * 6},
        {"flat, interpolated", false, true, 5, 10, 9 * 8 * 4, 9 * 8 * 6},
    };
    for (const Case& c : cases) {
        CurvedMeshBuilder* tube = MakeTube(3, c.smooth, c.interpolate, c.resolution);
        tube->BuildMesh();
        ASSERT_TRUE(tube->segmentsPosition) << c.what;
        EXPECT_EQ(static_cast<int>(tube->segmentsPosition->size()), c.rings) << c.what;
        EXPECT_EQ(tube->mesh->vertexCount(), c.vertices) << c.what;
        EXPECT_EQ(static_cast<int>(tube->mesh->triangles(0).size()), c.indices) << c.what;
        EXPECT_EQ(tube->mesh->subMeshCount(), 1) << c.what;
        EXPECT_EQ(tube->mesh->name, "Procedural Tube");
        // The filter shows the same mesh object, not a copy.
        EXPECT_EQ(filter->mesh, tube->mesh);
        for (uint32_t index : tube->mesh->triangles(0))
            EXPECT_LT(static_cast<int>(index), c.vertices) << c.what;
    }
}

TEST_F(CurvedMeshBuilderTest, TubeIsClosedAroundWithOpenEndsOnly) {
    for (bool smooth : {true, false}) {
        for (bool interpolate : {false, true}) {
            CurvedMeshBuilder* tube = MakeTube(3, smooth, interpolate, 4);
            tube->BuildMesh();
            int bad = 0;
            // Two rims of 8 edges; interpolated joints repeat a ring and so
            // add zero-length quads, which must not open the tube either.
            EXPECT_EQ(OpenEdges(*tube->mesh, bad), 16) << smooth << interpolate;
            // Where two rings coincide, their edges belong to the neighbouring quads and to the
            // zero-length ones, which is more than two triangles, so this check holds only without
            // interpolation.
            if (!interpolate) {
                EXPECT_EQ(bad, 0) << smooth;
            }
        }
    }
}

TEST_F(CurvedMeshBuilderTest, RingsStandAcrossTheTubeAtTheirRadius) {
    CurvedMeshBuilder* tube = MakeTube(3, true);
    tube->BuildMesh();
    // Segments run along +Z in the tube's space (0, 2, 4); rings lie across it.
    for (int ring = 0; ring < 3; ++ring) {
        for (int j = 0; j < 8; ++j) {
            // In a smooth tube the vertices lie ring after ring, 8 to a ring.
            const Vector3 v = tube->mesh->vertices[ring * 8 + j];
            EXPECT_NEAR(v.z, 2.0f * ring, 1e-4f);
            EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 0.5f, 1e-4f);
        }
    }
    // The first vertex of a ring sits at +Y, straight above the centre.
    ExpectNear(tube->mesh->vertices[0], {0, 0.5f, 0}, 1e-4f);
}

TEST_F(CurvedMeshBuilderTest, InterpolatedRingsRepeatTheJointAndFollowTheCurve) {
    CurvedMeshBuilder* tube = MakeTube(3, true, true, 5);
    tube->BuildMesh();
    const auto& centres = *tube->segmentsPosition;
    // Rings 0 to 4 cover z 0 to 2 and rings 5 to 9 cover 2 to 4. Both spans include their ends, so
    // z 2 appears at 4 and 5.
    ASSERT_EQ(centres.size(), 10u);
    ExpectNear(centres[0], {0, 0, 0});
    ExpectNear(centres[4], {0, 0, 2});
    ExpectNear(centres[5], {0, 0, 2});
    ExpectNear(centres[9], {0, 0, 4});
    // One orientation more than rings: the last one repeated.
    EXPECT_EQ(tube->segmentsRotation.size(), 11u);
}

TEST_F(CurvedMeshBuilderTest, SingleSegmentBuildsNothingAndTheMeshKeepsItsContent) {
    CurvedMeshBuilder* tube = MakeTube(2, true);
    tube->BuildMesh();
    ASSERT_EQ(tube->mesh->vertexCount(), 16);
    // One segment has no span to fill. Both build calls must then leave the old 16 vertices, 2
    // rings of 8, as they are.
    tube->RemoveSegment(tube->segments.back());
    EXPECT_EQ(tube->segments.size(), 1u);
    tube->BuildMesh();
    tube->BuildMeshOnChange();
    EXPECT_EQ(tube->mesh->vertexCount(), 16);
}

TEST_F(CurvedMeshBuilderTest, AutoBuildRebuildsOnlyWhenAControlPointMovesOrTurns) {
    CurvedMeshBuilder* tube = MakeTube(3, true, false, 0, true);
    ASSERT_NE(tube->mesh, nullptr);
    Frames(1);
    ASSERT_EQ(tube->mesh->vertexCount(), 24);
    // The version number stands for a rebuild: it has to stay equal while nothing moves and differ
    // after a real change.
    uint64_t version = tube->mesh->version();
    Frames(2);
    EXPECT_EQ(tube->mesh->version(), version);

    engine::Transform* middle = tube->segments[1];
    // A millionth of a unit is too small to count as a move.
    middle->SetPosition(middle->position() + Vector3(0.000001f, 0, 0));
    Frames(1);
    EXPECT_EQ(tube->mesh->version(), version);

    middle->SetPosition(middle->position() + Vector3(0.25f, 0, 0));
    Frames(1);
    EXPECT_NE(tube->mesh->version(), version);
    EXPECT_NEAR(tube->mesh->vertices[8].x, 0.25f, 0.6f);
    // Taken afresh after each change, so the next check sees only the next change.
    version = tube->mesh->version();

    // Turning in place is enough, since the rings follow the rotation of their segments.
    middle->SetLocalRotation(Quaternion::Euler(0, 20, 0));
    Frames(1);
    EXPECT_NE(tube->mesh->version(), version);
    version = tube->mesh->version();

    tube->AddSegment({1, 2, 11}, Quaternion::identity());
    Frames(1);
    EXPECT_NE(tube->mesh->version(), version);
    // A fourth segment adds a ring: 4 times 8 vertices.
    EXPECT_EQ(tube->mesh->vertexCount(), 32);
}

TEST_F(CurvedMeshBuilderTest, LengthSegmentsAndCollider) {
    CurvedMeshBuilder* tube = MakeTube(3, false);
    EXPECT_FLOAT_EQ(tube->GetLenght(), 4.0f);
    // The last segment moves from (1, 2, 7) to (1, 5, 9). Seen from the middle one at (1, 2, 5)
    // that is 3 up and 4 along, a distance of 5.
    tube->segments[2]->SetPosition({1, 5, 9});
    EXPECT_FLOAT_EQ(tube->GetLenght(), 2.0f + 5.0f);
    for (engine::Transform* segment : tube->segments)
        EXPECT_EQ(segment->parent(), tube->transform());

    tube->BuildMesh();
    // The collider is assigned by hand after the mesh is built, and UpdateCollider then makes it
    // share that mesh.
    tube->tubeCollider = tube->gameObject()->AddComponent<engine::MeshCollider>();
    tube->UpdateCollider();
    EXPECT_EQ(tube->tubeCollider->sharedMesh(), tube->mesh);
}
