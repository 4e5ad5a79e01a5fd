// The shop in the shipped game scene, driven through its controls with a
// finger: the start screen's button opens it, tabs change category, arrows and
// a flick change pages, the buy button pays and unlocks, the video buttons
// give a skin or money, a video item counts its videos, a touch on a skin
// wears it and a second touch leaves.

#include "content/content.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/scene.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/ui.h"
#include "game/core/user.h"
#include "game/core/user_data.h"
#include "game/effects/ragdoll.h"
#include "game/effects/voxel_character.h"
#include "game/effects/voxel_skin.h"
#include "game/gameplay/player.h"
#include "game/meta/shop/ui_shop.h"
#include "game/ui/ui_start.h"
#include "tests/game/core/manual_pointer.h"
#include "tests/game/meta/shop_fixture.h"

namespace {

class ShopScreenTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        engine::PlayerPrefs::SetInt("moneys", 1000);
        HC::Core::User::gameLoaded = true;
        Content::Register();
        pointer = ManualPointer::Install();
        engine::SceneManager::LoadSceneImmediate("Game");
        Frames(3);
        shop = UIManager::GetModule<UIShop>();
        ASSERT_NE(shop, nullptr);
        ASSERT_TRUE(shop->shopFullyLoaded);
    }
    void TearDown() override {
        engine::InputBackend::Install(nullptr);
        ShopTest::TearDown();
    }

    engine::Vector2 CentreOf(const engine::Component* c) {
        engine::UI::UpdateLayout();
        engine::Rect r = c->GetComponent<engine::RectTransform>()->screenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    void Tap(const engine::Component* c, float settle = 0.5f) {
        engine::Vector2 at = CentreOf(c);
        pointer->Press(at);
        Frames(2);
        pointer->Release(at);
        Seconds(settle);
    }
    // A quick flick to the left across the page area, by its title, where no
    // slot takes the touch.
    void Flick(float distance) {
        engine::UI::UpdateLayout();
        engine::Rect r = shop->scroll->GetComponent<engine::RectTransform>()->screenRect();
        engine::Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.96f};
        pointer->Press(at);
        Frames(1);
        for (int i = 1; i <= 4; ++i) {
            pointer->Move({at.x - distance * i / 4, at.y});
            Frames(1);
        }
        pointer->Release({at.x - distance, at.y});
        Seconds(0.5f);
    }
    engine::Button* StartButton(const char* name) {
        auto* start = UIManager::GetModule<HC::Core::UIStart>();
        for (engine::Button* b : start->gameObject()->GetComponentsInChildren<engine::Button>())
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }
    bool ShopShows() const { return shop->gameObject()->activeInHierarchy(); }

    std::shared_ptr<ManualPointer> pointer;
};

TEST_F(ShopScreenTest, AFingerBuysPagesSkinsAndMoneyAndWearsWhatItTouches) {
    Tap(StartButton("SHOP"));
    ASSERT_TRUE(ShopShows());
    EXPECT_EQ(shop->currentCategory, 0);
    EXPECT_EQ(shop->priceText->text(), "200") << "the first page's second step";
    EXPECT_FALSE(shop->leftPageArrow->interactable());
    EXPECT_TRUE(shop->rightPageArrow->interactable());

    // A random purchase: paid at once, picked after the highlight run.
    Tap(shop->buyButton->button, 0.1f);
    EXPECT_TRUE(shop->isRunning);
    EXPECT_EQ(UserData::instance->moneys, 800);
    Tap(shop->tabs[1]->button, 0.1f);
    EXPECT_EQ(shop->currentCategory, 0) << "no category change while the pick runs";
    Seconds(4.0f);
    EXPECT_FALSE(shop->isRunning);
    const std::string bought = shop->categories[0].selectedItem;
    EXPECT_NE(bought, "Classic");
    EXPECT_TRUE(shop->GetItemSlot(bought)->selected);
    EXPECT_EQ(shop->priceText->text(), "300");

    // Touching another owned skin wears it; touching it again leaves the shop.
    Tap(shop->GetItemSlot("Classic"));
    EXPECT_EQ(shop->categories[0].selectedItem, "Classic");
    EXPECT_TRUE(ShopShows());
    Tap(shop->GetItemSlot("Classic"));
    EXPECT_FALSE(ShopShows());

    // Back in: the free-skin video gives an item and takes a ladder step, not money.
    Tap(StartButton("SHOP"));
    const int before = UserData::instance->moneys;
    Tap(shop->videoSkinButton->button, 4.0f);
    EXPECT_EQ(UserData::instance->moneys, before);
    EXPECT_EQ(shop->categories[0].pages[0].currentPriceID, 3);

    // The second page, by its arrow and by a flick back and forth.
    Tap(shop->rightPageArrow);
    EXPECT_EQ(shop->currentPage, 1);
    EXPECT_FALSE(shop->rightPageArrow->interactable());
    Flick(-300);
    EXPECT_EQ(shop->currentPage, 0);
    Flick(300);
    EXPECT_EQ(shop->currentPage, 1);
    EXPECT_FLOAT_EQ(shop->pagesRect->anchoredPosition().x,
                    shop->categories[0].pages[1].pageUI->pagePosition)
        << "the page comes to rest where it belongs";
    EXPECT_TRUE(shop->watchADButton->gameObject()->activeSelf()) << "the money page's video";
    Tap(shop->watchADButton->button, 1.5f);
    EXPECT_EQ(UserData::instance->moneys, before + UIShop::kVideoMoneys);

    // A video item: its first touch previews it and offers the video.
    UIShopSlot* galaxy = shop->GetItemSlot("Galaxy");
    Tap(galaxy);
    ASSERT_TRUE(shop->customEventButton->gameObject()->activeSelf());
    Tap(shop->customEventButton, 0.5f);
    EXPECT_EQ(galaxy->videosText->text(), "1/5");
    EXPECT_EQ(engine::PlayerPrefs::GetString("ShopDataVideosWatched_Outfits"), "Galaxy&1,");
    Tap(galaxy);  // a second touch ends the preview
    Seconds(0.5f);
    EXPECT_FALSE(shop->customEventButton->gameObject()->activeSelf());

    // Another category by its tab, and the way out.
    Tap(shop->tabs[1]->button);
    EXPECT_EQ(shop->currentCategory, 1);
    EXPECT_EQ(shop->currentPage, 0);
    Tap(shop->exitButton);
    EXPECT_FALSE(ShopShows());
    EXPECT_EQ(UnlockEvents(), 2);
}

TEST_F(ShopScreenTest, TheRunnerWearsTheSelectedSkins) {
    HC::Core::Player* runner = HC::Core::Player::user;
    ASSERT_NE(runner, nullptr);
    auto hat = [runner] { return runner->graphic->FindDeep("Worn Hat"); };
    EXPECT_EQ(hat(), nullptr) << "the default is no hat";
    shop->BuyInstant("Red Cap", true, "random_currency");
    Frames(1);
    ASSERT_NE(hat(), nullptr);
    EXPECT_TRUE(hat()->gameObject()->activeInHierarchy());
    shop->SelectItem("No Hat");
    Frames(1);
    EXPECT_EQ(hat(), nullptr);
}

TEST_F(ShopScreenTest, TheVoxelOutfitChangesTheRunnerAtOnceAsAnyOutfitDoes) {
    HC::Core::Player* runner = HC::Core::Player::user;
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(VoxelSkin::WornBy(*runner->gameObject()), nullptr);
    shop->BuyInstant("Voxel", true, "random_currency");
    Frames(1);
    VoxelSkin* skin = VoxelSkin::WornBy(*runner->gameObject());
    ASSERT_NE(skin, nullptr) << "no rebuild of the runner needed";
    for (engine::SkinnedMeshRenderer* own : runner->skinneds)
        EXPECT_FALSE(own->enabled());
    EXPECT_FALSE(runner->ragdoll->ragdollMesh->enabled()) << "a fall shows the voxels too";
    engine::Ref<engine::GameObject> cube(
        skin->character->voxelMeshGenerator->voxels[0].voxelObject);
    ASSERT_TRUE(cube);
    EXPECT_TRUE(cube->activeInHierarchy());

    // Choosing the voxels again keeps the cloud; another outfit takes it off.
    shop->SelectItem("Voxel");
    Frames(1);
    EXPECT_EQ(VoxelSkin::WornBy(*runner->gameObject()), skin);
    shop->SelectItem("Classic");
    Frames(1);
    EXPECT_EQ(VoxelSkin::WornBy(*runner->gameObject()), nullptr);
    EXPECT_FALSE(cube) << "its cubes are gone";
    for (engine::SkinnedMeshRenderer* own : runner->skinneds)
        EXPECT_TRUE(own->enabled());
    EXPECT_TRUE(runner->ragdoll->ragdollMesh->enabled());
}

}  // namespace
