// Animator stepping and CPU skinning for a runner-sized character.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

constexpr int kBones = 30;

// A chain of bones under a root, each named "B<i>", with their paths.
struct Character {
    // The struct has no destructor and deletes nothing; the benchmarks call Runtime::ResetForTests
    // before building a character and again at the end.
    GameObject* root = nullptr;
    std::vector<Transform*> bones;
    std::vector<std::string> paths;

    Character() {
        root = GameObject::Create("Character");
        Transform* parent = &root->transform();
        std::string path;
        for (int i = 0; i < kBones; ++i) {
            // Appended piece by piece: GCC 12 warns falsely on "B" + std::to_string(i).
            std::string name = "B";
            name += std::to_string(i);
            // Paths start below the root, whose name is left out: "B0", "B0/B1", "B0/B1/B2". The
            // clips use them to address the bones, so names and paths must stay in step.
            if (!path.empty()) path += '/';
            path += name;
            GameObject* bone = GameObject::Create(name, parent);
            // Each bone sits 0.1 above its parent, so the unposed chain reaches a height of 3.
            // BM_SkinMesh relies on this spacing when it picks bones for its vertices.
            bone->transform().SetLocalPosition({0, 0.1f, 0});
            bones.push_back(&bone->transform());
            paths.push_back(path);
            parent = &bone->transform();
        }
    }
};

// Gives each bone five keys over one second. For an angle of 20 the rotations are -20, 20, -20,
// 20, -20, so the clip begins and ends in the same rotation, while the height climbs from 0.1 to
// 0.14.
std::shared_ptr<AnimationClip> Swing(const Character& c, const char* name, float angle) {
    auto clip = std::make_shared<AnimationClip>(name);
    for (const std::string& path : c.paths) {
        for (int k = 0; k <= 4; ++k) {
            float t = k * 0.25f;
            clip->AddRotationKey(path, t, Quaternion::Euler(angle * (k % 2 ? 1.0f : -1.0f), 0, 0));
            clip->AddPositionKey(path, t, {0, 0.1f + 0.01f * k, 0});
        }
    }
    return clip;
}

void BM_AnimatorStepBlendAndLayer(benchmark::State& state) {
    Runtime::ResetForTests();
    Character c;
    auto controller = std::make_shared<AnimatorController>();
    // The value 0.4 lies between the thresholds 0 and 1 of the two children added below, so the
    // blend tree has to mix both clips instead of settling on one.
    controller->AddParameter("Blend", AnimatorParameterType::Float).defaultFloat = 0.4f;
    auto& run = controller->AddLayer("Base").AddState("Run");
    run.blendTree.parameter = "Blend";
    run.blendTree.AddChild(Swing(c, "Thin", 20), 0);
    run.blendTree.AddChild(Swing(c, "Fat", 35), 1);
    controller->AddLayer("Hit", 0.5f).AddState("Hit", Swing(c, "Hit", 50));
    auto* animator = c.root->AddComponent<Animator>();
    animator->SetController(controller);
    for (auto _ : state)
        animator->Step(1.0f / 60.0f);
    // Items are bones, not steps, so the reported rate is bones per second.
    state.SetItemsProcessed(state.iterations() * kBones);
    Runtime::ResetForTests();
}
BENCHMARK(BM_AnimatorStepBlendAndLayer);

void BM_SkinMesh(benchmark::State& state) {
    Runtime::ResetForTests();
    Character c;
    GameObject* model = GameObject::Create("Model", &c.root->transform());
    auto* skinned = model->AddComponent<SkinnedMeshRenderer>();
    skinned->SetBones(c.bones);
    auto mesh = std::make_shared<Mesh>();
    auto skin = std::make_shared<SkinData>();
    const int vertices = static_cast<int>(state.range(0));
    BlendShape fat{"Fat", {}, {}};
    for (int i = 0; i < vertices; ++i) {
        float y = 3.0f * i / vertices;
        mesh->vertices.push_back({0.2f, y, 0});
        mesh->normals.push_back({1, 0, 0});
        // Finds the bone by height, with the next one up as second influence: y = 1.53 gives bones
        // 15 and 16. Both are clamped to the last bone, so at the very top the two weights fall on
        // bone 29. The other two slots carry no weight.
        int b = std::min(kBones - 1, static_cast<int>(y / 0.1f));
        BoneWeight w;
        w.boneIndex = {b, std::min(kBones - 1, b + 1), 0, 0};
        w.weight = {0.7f, 0.3f, 0, 0};
        skin->boneWeights.push_back(w);
        fat.deltaVertices.push_back({0.1f, 0, 0});
    }
    skin->blendShapes.push_back(fat);
    // Must follow SetBones and precede the loop: the bind poses have to describe the chain before
    // bone 3 is turned.
    skin->bindposes = skinned->CalculateBindPoses();
    skinned->SetSharedMesh(mesh, skin);
    float angle = 0;
    for (auto _ : state) {
        angle += 1.0f;
        // Turning bone 3 carries every bone above it along. With the blend shape weight also
        // running through 0 to 99, no two successive iterations ask for the same mesh.
        c.bones[3]->SetLocalRotation(Quaternion::Euler(angle, 0, 0));
        skinned->SetBlendShapeWeight(0, static_cast<float>(static_cast<int>(angle) % 100));
        benchmark::DoNotOptimize(skinned->renderMesh());
    }
    state.SetItemsProcessed(state.iterations() * vertices);
    Runtime::ResetForTests();
}
BENCHMARK(BM_SkinMesh)->Arg(2000)->Arg(8000);

}  // namespace
