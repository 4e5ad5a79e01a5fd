// The shop's voxel outfit shows the player what it is before it is bought:
// its slot icon and the shop's turning preview are the runner in voxels,
// while every other outfit stays a shirt on a figure of meshes.

#include <any>
#include <cstdlib>

#include "content/content.h"
#include "content/meta/preview_stage.h"
#include "content/skins/skin_figure.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/scene.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "game/effects/capture/realtime_capture.h"
#include "game/effects/voxel_character.h"
#include "game/effects/voxel_skin.h"
#include "game/meta/shop/shop_catalog.h"
#include "tests/game/core/game_fixture.h"

namespace {

using engine::GameObject;

class VoxelOutfitTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        Content::Register();
    }
    void TearDown() override {
        engine::Graphics::Shutdown();
        GameFixture::TearDown();
    }
    static UIShopItem& Item(const std::string& name) {
        for (const auto& item : ShopCatalog::Shared().items)
            if (item->name == name) return *item;
        ADD_FAILURE() << "no item " << name;
        return *ShopCatalog::Shared().items.front();
    }

    // What an icon shows: its covered box, and how many of its pixels are of
    // the warm skin and hair colours a figure has and a shirt has not.
    struct Picture {
        int width = 0, height = 0, warm = 0;
    };
    static Picture Measure(const engine::Texture& icon) {
        int x0 = icon.width(), y0 = icon.height(), x1 = -1, y1 = -1;
        Picture p;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                engine::Color32 c = icon.GetPixel32(x, y);
                if (c.a < 128) continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
                if (c.r > c.g + 10 && c.g > c.b + 10) ++p.warm;
            }
        p.width = x1 - x0 + 1;
        p.height = y1 - y0 + 1;
        return p;
    }
    // A renderer of the figure's own, on its model root (the only child).
    static engine::SkinnedMeshRenderer* Own(const GameObject& figure, const char* name) {
        engine::Transform* part = figure.transform().children().front()->Find(name);
        return part ? part->gameObject()->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    }
    static Picture IconOf(const std::string& name) {
        const UIShopItem& item = Item(name);
        if (item.additionalData.empty()) return {};
        const auto* texture =
            std::any_cast<std::shared_ptr<engine::Texture>>(&item.additionalData[0]);
        return texture && *texture ? Measure(**texture) : Picture{};
    }
};

TEST_F(VoxelOutfitTest, ItsIconIsTheRunnerInVoxelsWhereOtherOutfitsShowAShirt) {
    ASSERT_TRUE(engine::Graphics::Init(engine::GraphicsBackend::Offscreen, 64, 64));
    RealtimeCapture* studio = Content::BuildIconStudio(*engine::SceneManager::GetActiveScene());
    for (const char* name : {"Voxel", "Classic"})
        Item(name).unlockedIcon = nullptr;
    Content::RenderShopIcons(*studio);

    const Picture voxel = IconOf("Voxel"), shirt = IconOf("Classic");
    ASSERT_GT(shirt.width, 0);
    ASSERT_GT(voxel.width, 0);
    EXPECT_GT(voxel.height, voxel.width * 3 / 2) << "a standing figure";
    EXPECT_GT(voxel.warm, 100) << "its face, hands and hair show";
    EXPECT_LT(shirt.warm, voxel.warm / 10) << "a shirt and shorts only";
}

TEST_F(VoxelOutfitTest, ItsPreviewIsTheFigureInVoxelsThatMovesWithIt) {
    Content::Wardrobe::RegisterShopSkinTemplates();
    GameObject* voxel = Item("Voxel").InstantiatePreview("shop");
    GameObject* shirt = Item("Classic").InstantiatePreview("shop");
    ASSERT_NE(voxel, nullptr);
    ASSERT_NE(shirt, nullptr);
    EXPECT_EQ(VoxelSkin::WornBy(*shirt), nullptr);
    VoxelSkin* skin = VoxelSkin::WornBy(*voxel);
    ASSERT_NE(skin, nullptr);
    for (const char* part : {"Head", "Body"}) {
        EXPECT_FALSE(Own(*voxel, part)->enabled()) << part << ": the voxels stand in for it";
        EXPECT_TRUE(Own(*shirt, part)->enabled()) << part;
    }
    auto& voxels = skin->character->voxelMeshGenerator->voxels;
    ASSERT_GT(voxels.size(), 500u);
    // The figure stands in its idle animation; the cubes glide with it.
    GameObject* cube = voxels[voxels.size() / 3].voxelObject;
    const engine::Vector3 before = cube->transform().position();
    Frames(60);
    EXPECT_TRUE(cube->activeInHierarchy());
    EXPECT_GT(engine::Vector3::Distance(before, cube->transform().position()), 1e-3f);
}

}  // namespace
