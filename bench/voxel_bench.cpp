// Pruning a voxel grid over the runner's mesh (48 steps on each axis, about
// 118,000 voxels): the triangle-box grid against every voxel-triangle pair.

#include <benchmark/benchmark.h>

#include <vector>

#include "content/runner/runner_model.h"
#include "engine/core/log.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "game/effects/voxel_mesh_generator.h"

namespace {

using engine::Vector3;

struct GridCase {
    std::vector<engine::Bounds> voxels;
    std::vector<VoxelMeshGenerator::Triangle> triangles;
};

// The grid and triangle list that grid generation makes of the runner, as
// plain data (a voxel's box is its cube of voxelSize around its place).
const GridCase& RunnerGrid() {
    static const GridCase grid = [] {
        GridCase g;
        const engine::Mesh& mesh = *Content::RunnerModel::RagdollMesh().mesh;
        Vector3 lo = mesh.vertices[0], hi = lo;
        for (const Vector3& v : mesh.vertices) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        const int density = 48;
        const float size = 0.03f;
        Vector3 step = (hi - lo) / static_cast<float>(density);
        for (int x = 0; x <= density; ++x)
            for (int y = 0; y <= density; ++y)
                for (int z = 0; z <= density; ++z)
                    g.voxels.push_back({lo + Vector3(step.x * x, step.y * y, step.z * z),
                                        Vector3(size, size, size) * 0.5f});
        std::vector<uint32_t> indices = mesh.AllTriangles();
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            g.triangles.push_back({{},
                                   mesh.vertices[indices[i]],
                                   mesh.vertices[indices[i + 1]],
                                   mesh.vertices[indices[i + 2]]});
        return g;
    }();
    return grid;
}

void BM_VoxelGridPrune(benchmark::State& state) {
    const GridCase& g = RunnerGrid();
    for (auto _ : state)
        benchmark::DoNotOptimize(VoxelPruning::MarkByGrid(g.voxels, g.triangles, {}));
    state.counters["voxels"] = static_cast<double>(g.voxels.size());
    state.counters["triangles"] = static_cast<double>(g.triangles.size());
}
BENCHMARK(BM_VoxelGridPrune)->Unit(benchmark::kMillisecond);

void BM_VoxelGridPruneAllPairs(benchmark::State& state) {
    const GridCase& g = RunnerGrid();
    for (auto _ : state)
        benchmark::DoNotOptimize(VoxelPruning::MarkAllPairs(g.voxels, g.triangles, {}));
}
BENCHMARK(BM_VoxelGridPruneAllPairs)->Unit(benchmark::kMillisecond)->Iterations(2);

// A voxel on every distinct vertex of the runner's one-mesh body (4,260
// vertices, 844 places), as the voxel skin does each time a runner is built.
void BM_VoxelVertexGeneration(benchmark::State& state) {
    engine::GameObject* input = engine::GameObject::Create("Input");
    input->AddComponent<engine::MeshFilter>()->mesh = Content::RunnerModel::RagdollMesh().mesh;
    engine::GameObject* voxel = engine::GameObject::Create("Voxel");
    voxel->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Cube();
    voxel->AddComponent<engine::MeshRenderer>();
    voxel->SetActive(false);
    auto* gen = engine::GameObject::Create("Generator")->AddComponent<VoxelMeshGenerator>();
    gen->meshType = VoxelMeshGenerator::MeshType::meshRenderer;
    gen->inputMesh = input->GetComponent<engine::MeshFilter>();
    gen->voxelTemplate = voxel;
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    for (auto _ : state)
        gen->GenerateVertexVoxels();
    state.counters["voxels"] = static_cast<double>(gen->voxels.size());
    gen->ClearVoxels();
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_VoxelVertexGeneration)->Unit(benchmark::kMillisecond);

}  // namespace
