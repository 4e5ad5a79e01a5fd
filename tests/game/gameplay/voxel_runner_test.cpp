// The runner with the voxel skin on a real track: drawn as its voxel cloud,
// it loses the voxels it breaks a wall with, and when it dies the cloud
// rides its ragdoll.

#include <set>

#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "game/effects/ragdoll.h"
#include "game/effects/voxel_character.h"
#include "game/effects/voxel_skin.h"
#include "runner_fixture.h"

namespace {

using engine::Vector3;

class VoxelRunnerTest : public RunnerFixture {
  protected:
    void SetUp() override {
        RunnerFixture::SetUp();
        engine::PlayerPrefs::SetInt(VoxelSkin::kSelectedKey, 1);
    }
    VoxelSkin& skin() { return *runner().GetComponent<VoxelSkin>(); }
    VoxelMeshGenerator& voxels() { return *skin().character->voxelMeshGenerator; }
    int OnBody(engine::SkinnedMeshRenderer* body) {
        int n = 0;
        for (auto& v : voxels().voxels)
            if (v.voxelObject && v.voxelObject->transform().parent() == body->transform()) ++n;
        return n;
    }
    // Runs until the runner has met the wall (or died at it).
    void RunPastWall() {
        hub().RunGame();
        for (int i = 0; i < 300 && !runner().isDead && runner().transform()->position().z < 20.0f;
             ++i)
            Frames(1);
    }
};

TEST_F(VoxelRunnerTest, TheRunnerIsItsVoxelCloud) {
    LoadWithWall();
    ASSERT_NE(runner().GetComponent<VoxelSkin>(), nullptr);
    VoxelMeshGenerator& gen = voxels();
    EXPECT_GT(gen.voxels.size(), 500u);
    EXPECT_EQ(gen.vertsIndex.size(), gen.voxels.size());
    // Its own meshes are hidden; the voxels are drawn, a few colours of them.
    for (engine::SkinnedMeshRenderer* own : runner().skinneds)
        EXPECT_FALSE(own->enabled());
    std::set<const engine::Material*> materials;
    for (auto& v : gen.voxels)
        materials.insert(v.voxelObject->GetComponent<engine::MeshRenderer>()->material().get());
    EXPECT_LE(materials.size(), 8u);
    // Every voxel belongs to exactly one of the six body parts.
    size_t counted = 0;
    for (const auto& part : skin().character->voxelBodyParts) {
        EXPECT_GT(part.voxelsCount, 0) << VoxelCharacter::BodyTypeName(part.bodyType);
        counted += part.voxelsIds.size();
    }
    EXPECT_EQ(counted, gen.voxels.size());
    EXPECT_EQ(OnBody(skin().body), static_cast<int>(gen.voxels.size()));

    // The cloud follows the body as it fattens.
    Vector3 before = gen.voxels[gen.voxels.size() / 2].voxelObject->transform().localPosition();
    runner().ChangeWeight(400.0f, false);
    Seconds(1.0f);
    EXPECT_GT(skin().body->GetBlendShapeWeight(0), 50.0f);
    Vector3 after = gen.voxels[gen.voxels.size() / 2].voxelObject->transform().localPosition();
    EXPECT_GT(Vector3::Distance(before, after), 0.01f);
}

TEST_F(VoxelRunnerTest, BreakingAWallKnocksTheFrontVoxelsOff) {
    LoadWithWall();
    runner().ChangeWeight(400.0f, false);
    const int all = static_cast<int>(voxels().voxels.size());
    RunPastWall();
    ASSERT_FALSE(runner().isDead);
    int off = 0;
    std::vector<engine::Ref<engine::GameObject>> flying;
    for (auto& v : voxels().voxels)
        if (v.disabled) ++off;
    EXPECT_GT(off, 5);
    EXPECT_LT(off, all / 3);
    EXPECT_EQ(OnBody(skin().body), all - off);
    // The knocked-off voxels are bodies of their own, and shrink away later.
    for (engine::Rigidbody* body :
         engine::SceneManager::GetActiveScene()->FindObjectsOfType<engine::Rigidbody>())
        if (body->gameObject()->name() == "Voxel") flying.emplace_back(body->gameObject());
    EXPECT_EQ(static_cast<int>(flying.size()), off);
    Seconds(3.5f);
    for (auto& ref : flying)
        EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(VoxelRunnerTest, ADeadRunnersVoxelsRideItsRagdoll) {
    LoadWithWall();
    RunPastWall();
    ASSERT_TRUE(runner().isDead);
    Frames(1);
    HC::Core::Ragdoll& ragdoll = *runner().ragdoll;
    ASSERT_TRUE(ragdoll.ragdollEnabled);
    int off = 0;
    for (auto& v : voxels().voxels)
        if (v.disabled) ++off;
    EXPECT_GT(off, 5);
    EXPECT_EQ(skin().standingOn(), skin().ragdollBody);
    EXPECT_EQ(OnBody(skin().ragdollBody), static_cast<int>(voxels().voxels.size()) - off);
    EXPECT_FALSE(skin().ragdollBody->enabled());
    // The revived runner takes its voxels back.
    runner().ReviveOnTrack();
    Frames(1);
    EXPECT_EQ(skin().standingOn(), skin().body);
    EXPECT_EQ(OnBody(skin().body), static_cast<int>(voxels().voxels.size()) - off);
}

TEST_F(VoxelRunnerTest, TheShopsVoxelOutfitMakesTheRunnerOfVoxels) {
    engine::PlayerPrefs::SetInt(VoxelSkin::kSelectedKey, 0);
    engine::PlayerPrefs::SetString("SelectedShopSkin_Outfits", "Voxel");
    LoadWithWall();
    EXPECT_NE(runner().GetComponent<VoxelSkin>(), nullptr);
    engine::Runtime::ResetForTests();
    engine::PlayerPrefs::SetString("SelectedShopSkin_Outfits", "Sunny");
    LoadWithWall();
    EXPECT_EQ(runner().GetComponent<VoxelSkin>(), nullptr);
}

TEST_F(VoxelRunnerTest, WithoutTheChoiceTheRunnerIsItsMeshes) {
    engine::PlayerPrefs::SetInt(VoxelSkin::kSelectedKey, 0);
    LoadWithWall();
    EXPECT_EQ(runner().GetComponent<VoxelSkin>(), nullptr);
    EXPECT_TRUE(runner().skinneds[1]->enabled());
}

}  // namespace
