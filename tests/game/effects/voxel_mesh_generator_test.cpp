/*
 * Checks both ways of filling a mesh with voxels, one per distinct vertex or one per grid point,
 * and the pruning that thins a grid down to the voxels near the mesh. Tests get a wired generator
 * from the fixture, adjust its input or densities, run a pass and read the public result lists.
 * Voxel order matters throughout, because the expected ids and positions are compared by index.
 * The quick pruning is held against the version that tries all pairs, which serves as the
 * reference.
 */
#include "game/effects/voxel_mesh_generator.h"

#include <gtest/gtest.h>

#include "content/runner/runner_model.h"
#include "engine/core/log.h"
#include "tests/game/effects/voxel_fixture.h"

using engine::Vector3;

namespace {
std::vector<Vector3> Positions(const VoxelMeshGenerator& gen) {
    std::vector<Vector3> out;
    for (const auto& v : gen.voxels)
        out.push_back(v.voxelObject->transform().position());
    return out;
}

// World-space boxes in voxel order, so that a mark at index i in the pruning results belongs to
// voxel i.
std::vector<engine::Bounds> Boxes(const VoxelMeshGenerator& gen) {
    std::vector<engine::Bounds> out;
    for (const auto& v : gen.voxels)
        out.push_back(v.voxelBounds);
    return out;
}
}  // namespace

using VoxelMeshGeneratorTest = VoxelFixture;

TEST_F(VoxelMeshGeneratorTest, CubeVerticesGiveOneVoxelPerCorner) {
    // The cube has four vertices on each of its six faces, so each corner is stored three times
    // and 24 vertices must shrink to 8 voxels.
    VoxelMeshGenerator* gen = StaticGenerator(engine::Primitives::Cube(), 0.1f);
    engine::Transform* input = gen->inputTransform();
    // The move happens before generating, so the expected positions show that voxels are placed in
    // world space. With no turn or scale on the input, adding the offset is the whole transform.
    input->SetPosition(Vector3(3, 0, 0));
    const auto& vertices = gen->inputMesh->mesh->vertices;
    ASSERT_EQ(vertices.size(), 24u);
    engine::LogCapture log;
    gen->GenerateVertexVoxels();
    ASSERT_EQ(gen->voxels.size(), 8u);
    ASSERT_EQ(gen->vertsIndex.size(), 8u);
    ASSERT_EQ(gen->voxelsPositions.size(), 8u);
    EXPECT_TRUE(log.Contains("voxels count: 8"));
    for (size_t j = 0; j < 8; ++j) {
        int first = gen->vertsIndex[j];
        // The first vertex at that corner owns the voxel.
        for (int k = 0; k < first; ++k)
            EXPECT_NE(vertices[k], vertices[first]);
        EXPECT_EQ(gen->voxelsPositions[j], vertices[first] + Vector3(3, 0, 0));
        engine::GameObject* voxel = gen->voxels[j].voxelObject;
        EXPECT_EQ(voxel->transform().parent(), input);
        EXPECT_TRUE(voxel->activeSelf());
        EXPECT_NEAR(voxel->transform().lossyScale().x, 0.1f, 1e-6f);
        // Extents are half sizes: a voxel 0.1 wide reaches 0.05 from its centre.
        EXPECT_NEAR(gen->voxels[j].voxelBounds.extents.x, 0.05f, 1e-6f);
    }
    EXPECT_TRUE(std::is_sorted(gen->vertsIndex.begin(), gen->vertsIndex.end()));
}

TEST_F(VoxelMeshGeneratorTest, SharedVerticesAreOnlyExactlyEqualOnes) {
    // -0 and 0 are one place; a hair apart is another; a NaN never repeats.
    float nan = std::nanf("");
    VoxelMeshGenerator* gen = StaticGenerator(MeshOf({{0, 0, 0},
                                                      {1, 0, 0},
                                                      {-0.0f, 0, 0},
                                                      {1, 0, 1e-6f},
                                                      {1, 0, 0},
                                                      {nan, 0, 0},
                                                      {nan, 0, 0}},
                                                     {0, 1, 3}),
                                              0.1f);
    gen->GenerateVertexVoxels();
    // Vertex 2 repeats vertex 0 and vertex 4 repeats vertex 1, so both drop out. Vertex 3 differs
    // by 1e-6 in z and stays, as do both NaN vertices. Vertices count even if no triangle uses
    // them, since the triangle list names only 0, 1 and 3.
    EXPECT_EQ(gen->vertsIndex, (std::vector<int32_t>{0, 1, 3, 5, 6}));
}

TEST_F(VoxelMeshGeneratorTest, GeneratingAgainLeavesOnlyTheSecondRun) {
    VoxelMeshGenerator* gen = StaticGenerator(engine::Primitives::Cube(), 0.1f);
    gen->GenerateVertexVoxels();
    gen->GenerateVertexVoxels();
    EXPECT_EQ(gen->voxels.size(), 8u);
    // No frame passes between the two runs, so the first run's voxels must already have left the
    // input when the second call returns.
    EXPECT_EQ(gen->inputTransform()->childCount(), 8);
    // A density counts the steps along an axis, not the points: 1 step gives 2 points, and 2 x 2 x
    // 2 is again 8 voxels.
    gen->densityX = gen->densityY = gen->densityZ = 1;
    gen->GenerateVoxelsGrid();
    EXPECT_EQ(gen->inputTransform()->childCount(), 8);
    gen->ClearVoxels();
    EXPECT_EQ(gen->inputTransform()->childCount(), 0);
    EXPECT_TRUE(gen->voxels.empty());
}

TEST_F(VoxelMeshGeneratorTest, GridRunsXOutermostAndZInnermost) {
    VoxelMeshGenerator* gen = StaticGenerator(engine::Primitives::Cube(), 0.1f);
    gen->inputTransform()->SetLocalScale(Vector3(2, 2, 2));
    gen->densityX = gen->densityY = gen->densityZ = 2;
    gen->GenerateVoxelsGrid();
    // Two steps give three points per axis, 27 in all. The id of a point is x * 9 + y * 3 + z, so
    // id 3 is one step in y and id 9 is one step in x.
    ASSERT_EQ(gen->voxels.size(), 27u);
    // The cube spans -0.5..0.5 locally, -1..1 in the world.
    std::vector<Vector3> p = Positions(*gen);
    EXPECT_EQ(p[0], Vector3(-1, -1, -1));
    EXPECT_EQ(p[1], Vector3(-1, -1, 0));
    EXPECT_EQ(p[3], Vector3(-1, 0, -1));
    EXPECT_EQ(p[9], Vector3(0, -1, -1));
    EXPECT_EQ(p[26], Vector3(1, 1, 1));
    EXPECT_EQ(gen->triangles.size(), 12u);
    EXPECT_TRUE(gen->vertsIndex.empty());
}

TEST_F(VoxelMeshGeneratorTest, PruningKeepsVoxelsThatTouchATriangleBox) {
    // Voxels 0.25 wide on a grid 0.5 apart over the unit cube. A small
    // triangle in the corner reaches x and y = 0.375, exactly the near faces
    // of the voxels at 0.5; one more touches only the far corner.
    auto mesh =
        MeshOf({{0, 0, 0}, {0.375f, 0, 0}, {0, 0.375f, 0}, {1, 1, 1}, {0.9f, 1, 1}, {1, 0.9f, 1}},
               {0, 1, 2, 3, 4, 5});
    // Half a voxel is 0.125, so those at 0.5 span 0.375 to 0.625 and bare contact at 0.375 counts
    // as a touch. The voxel at (0.5, 0.5, 0) stays although it misses the triangle itself, because
    // the test is against the triangle's box. In z the first triangle is flat at 0, so the layer
    // at 0.5 is out of reach.
    VoxelMeshGenerator* gen = StaticGenerator(mesh, 0.25f);
    gen->densityX = gen->densityY = gen->densityZ = 2;
    gen->GenerateVoxelsGrid();
    // Object pointers are noted before pruning to show later that survivors are the same objects
    // and not rebuilt ones. Those of pruned voxels must not be followed afterwards.
    std::vector<engine::GameObject*> objects;
    for (const auto& v : gen->voxels)
        objects.push_back(v.voxelObject);
    gen->CalculateVoxelsGridIntersections();
    std::vector<Vector3> kept = Positions(*gen);
    EXPECT_EQ(kept, (std::vector<Vector3>{
                        {0, 0, 0}, {0, 0.5f, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}, {1, 1, 1}}));
    for (const auto& v : gen->voxels)
        EXPECT_TRUE(v.marked);
    // Ids 0, 3, 9, 12 and 26 of the grid kept their objects; the rest are gone.
    EXPECT_EQ(gen->voxels[1].voxelObject, objects[3]);
    EXPECT_EQ(gen->voxels[4].voxelObject, objects[26]);
    EXPECT_EQ(gen->inputTransform()->childCount(), 5);
}

TEST_F(VoxelMeshGeneratorTest, FastPruningMatchesEveryPairOnTheRunner) {
    const auto& part = Content::RunnerModel::RagdollMesh();
    auto generate = [&](int density) {
        VoxelMeshGenerator* gen = StaticGenerator(part.mesh, 0.06f);
        gen->inputTransform()->SetPosition(Vector3(0.3f, -0.2f, 5));
        gen->densityX = gen->densityY = gen->densityZ = density;
        gen->GenerateVoxelsGrid();
        return gen;
    };
    // The pruning alone on a fine grid...
    VoxelMeshGenerator* fine = generate(20);
    // The boxes are in world space while the triangles are in the mesh's own space, so the pruning
    // needs this matrix to bring them together.
    engine::Matrix4x4 toWorld = fine->inputTransform()->localToWorldMatrix();
    std::vector<bool> fast = VoxelPruning::MarkByGrid(Boxes(*fine), fine->triangles, toWorld);
    EXPECT_EQ(fast, VoxelPruning::MarkAllPairs(Boxes(*fine), fine->triangles, toWorld));
    // Agreement would mean little if nearly all voxels fell on one side, so both the kept and the
    // dropped ones must number over 100.
    EXPECT_GT(std::count(fast.begin(), fast.end(), true), 100);
    EXPECT_GT(std::count(fast.begin(), fast.end(), false), 100);
    // ...and the whole pass: the same voxels in the same order.
    VoxelMeshGenerator* a = generate(10);
    // Each pass removes voxels from its own generator, so the comparison needs two equal grids.
    VoxelMeshGenerator* b = generate(10);
    a->CalculateVoxelsGridIntersections();
    b->CalculateVoxelsGridIntersectionsAllPairs();
    EXPECT_EQ(Positions(*a), Positions(*b));
    // Density 10 gives 11 points per axis; fewer voxels than 11 cubed proves that something was
    // pruned.
    EXPECT_LT(a->voxels.size(), 11u * 11u * 11u);
}
