// The voxel test scene: a tap on the figure knocks voxels off, and they fall
// to the floor.

#include <gtest/gtest.h>

#include "content/scenes/voxel_test_scene.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "game/effects/test_shot.h"
#include "game/effects/voxel_character.h"
#include "tests/game/core/game_fixture.h"

using VoxelTestSceneTest = GameFixture;

// The tap is aimed by projecting a point 1.3 above the figure's origin through the shot's own
// camera, so it keeps hitting the chest if the camera is moved.
TEST_F(VoxelTestSceneTest, ATapShootsTheFigureAndItsVoxelsFall) {
    Content::RegisterVoxelTestScene();
    engine::SceneManager::LoadSceneImmediate(Content::kVoxelTestSceneName);
    Frames(2);
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    auto* shot = scene->FindObjectOfType<TestShot>();
    auto* character = scene->FindObjectOfType<VoxelCharacter>();
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(character, nullptr);
    engine::Vector3 chest = character->transform()->position() + engine::Vector3(0, 1.3f, 0);
    engine::Vector3 screen = shot->camera->WorldToScreenPoint(chest);
    // Refs are kept because a plain pointer could not tell whether a voxel was destroyed during
    // the later frames. The handler must be added before the shot, which reports its voxels while
    // it runs.
    std::vector<engine::Ref<engine::GameObject>> off;
    character->onVoxelDestroyed +=
        [&](VoxelMeshGenerator::Voxel& v, engine::Vector3) { off.emplace_back(v.voxelObject); };
    ASSERT_TRUE(shot->ShootAt({screen.x, screen.y}));
    EXPECT_GT(off.size(), 3u);
    // The knocked-off voxels lie on the floor a few seconds later.
    Frames(240);
    for (auto& ref : off) {
        engine::GameObject* voxel = ref.get();
        ASSERT_NE(voxel, nullptr);
        // A knocked-off voxel has no parent, so it no longer moves with the figure. The height
        // limits allow for voxels resting on one another.
        EXPECT_EQ(voxel->transform().parent(), nullptr);
        EXPECT_GT(voxel->transform().position().y, -0.2f);
        EXPECT_LT(voxel->transform().position().y, 0.4f);
    }
}
