// The shop's rules and stored state: load and save of every key, the price
// ladder, affordable pages, weighted picks, level items, the selection, and
// what a broken store does.

#include <unistd.h>

#include <filesystem>
#include <map>

#include "engine/prefs/player_prefs.h"
#include "tests/game/meta/shop_fixture.h"

namespace {

using engine::PlayerPrefs;

TEST_F(ShopTest, AFreshInstallOwnsAndWearsOnlyTheDefaultsAndStoresEveryKey) {
    Open();
    for (auto* slot : shop->GetAllSlots(false))
        EXPECT_EQ(slot->item->unlocked, slot->item->name == "Plain" || slot->item->name == "Red")
            << slot->item->name;
    EXPECT_EQ(shop->categories[0].selectedItem, "Plain");
    EXPECT_EQ(shop->categories[1].selectedItem, "Red");
    EXPECT_TRUE(Slot("Plain")->selected);
    EXPECT_EQ(shop->categories[0].pages[0].currentPriceID, 1) << "the first page starts on step 1";
    EXPECT_EQ(shop->categories[0].pages[1].currentPriceID, 0);
    // Step 1 is the second entry of the price list, so a fresh first page asks 200 and not the
    // price of step 0.
    EXPECT_EQ(shop->categories[0].pages[0].GetActualPrice(), 200);
    EXPECT_TRUE(shop->shopFullyLoaded);

    // The stored lists end each entry with a comma, even the last. Prices hold one step per page
    // in page order, so the two Hats pages give "1,0," and the single Shoes page "1,".
    const std::map<std::string, std::string> stored = {
        {"ShopData_Hats", "Plain,"},     {"SelectedShopSkin_Hats", "Plain"},
        {"ShopDataPrices_Hats", "1,0,"}, {"ShopDataVideosWatched_Hats", ""},
        {"ShopData_Shoes", "Red,"},      {"SelectedShopSkin_Shoes", "Red"},
        {"ShopDataPrices_Shoes", "1,"},  {"ShopDataVideosWatched_Shoes", ""}};
    for (const auto& [key, value] : stored) {
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
        // The "?" default tells a missing key from one stored as an empty string, as the videos
        // keys are here.
        EXPECT_EQ(PlayerPrefs::GetString(key, "?"), value) << key;
    }
}

TEST_F(ShopTest, StoredStateLoadsBackAsItWasSaved) {
    PlayerPrefs::SetString("ShopData_Hats", "Plain,Cap,Gone,Crown,");
    PlayerPrefs::SetString("SelectedShopSkin_Hats", "Crown");
    PlayerPrefs::SetString("ShopDataPrices_Hats", "3,1,");
    // An entry is the item's name, an ampersand and its count. "Nobody" here and "Gone" above
    // match no item, and must not stop the entries around them from loading.
    PlayerPrefs::SetString("ShopDataVideosWatched_Hats", "Halo&2,Nobody&1,");
    Open();
    EXPECT_TRUE(Owns("Cap"));
    EXPECT_TRUE(Owns("Crown"));
    EXPECT_FALSE(Owns("Bow"));
    EXPECT_EQ(shop->categories[0].selectedItem, "Crown");
    EXPECT_EQ(shop->categories[0].pages[0].currentPriceID, 3);
    EXPECT_EQ(shop->categories[0].pages[1].currentPriceID, 1);
    EXPECT_EQ(Slot("Halo")->item->videosWatched, 2);
    EXPECT_EQ(Slot("Halo")->videosText->text(), "2/3");

    // Saving writes the lists anew from the items the shop knows, so the unknown names vanish
    // while the price steps come back unchanged.
    shop->SaveData();
    EXPECT_EQ(PlayerPrefs::GetString("ShopData_Hats"), "Plain,Cap,Crown,") << "unknown names drop";
    EXPECT_EQ(PlayerPrefs::GetString("ShopDataPrices_Hats"), "3,1,");
    EXPECT_EQ(PlayerPrefs::GetString("ShopDataVideosWatched_Hats"), "Halo&2,");
}

TEST_F(ShopTest, AVideoItemCountsItsVideosAndIsOwnedAtTheLast) {
    Open();
    UIShopSlot* halo = Slot("Halo");
    EXPECT_EQ(halo->videosText->text(), "0/3");
    EXPECT_TRUE(halo->videoFlagGroup->gameObject()->activeSelf());
    shop->currentPage = 1;
    shop->VideoPreviewSelect(halo);
    // Halo needs three videos. The first two calls store "Halo&1," and "Halo&2," and leave it
    // locked; the third, after the loop, unlocks and selects it and removes its entry.
    for (int watched = 1; watched <= 2; ++watched) {
        shop->PassWatchedVideo(halo);
        EXPECT_EQ(halo->videosText->text(), std::to_string(watched) + "/3");
        EXPECT_EQ(PlayerPrefs::GetString("ShopDataVideosWatched_Hats"),
                  "Halo&" + std::to_string(watched) + ",");
        EXPECT_FALSE(halo->item->unlocked);
    }
    shop->PassWatchedVideo(halo);
    EXPECT_TRUE(halo->item->unlocked);
    EXPECT_EQ(shop->categories[0].selectedItem, "Halo");
    EXPECT_EQ(PlayerPrefs::GetString("ShopDataVideosWatched_Hats"), "")
        << "a full count is not kept";
    EXPECT_EQ(PlayerPrefs::GetString("ShopData_Hats"), "Plain,Halo,");
    // Must stop the test on failure, because back() on an empty event list is undefined.
    ASSERT_EQ(UnlockEvents(), 1);
    const auto& e = sink->events.back();
    EXPECT_EQ(e.name, "skin_unlock");
    // Parameters are read by position, so their order is part of what is checked. The item and
    // category names arrive in lower case: Halo as "halo", Hats as "hats".
    EXPECT_EQ(e.parameters[0].value.ToString(), "weapon_skin");
    EXPECT_EQ(e.parameters[1].value.ToString(), "halo");
    EXPECT_EQ(e.parameters[2].value.ToString(), "hats");
    EXPECT_EQ(e.parameters[3].value.ToString(), "specific_ads");
}

// A video item half watched and then won another way (a prize, the skin
// progress) is owned: its count is not stored, as it would be read back as
// no count of a locked item.
TEST_F(ShopTest, AVideoItemWonAnotherWayKeepsNoCount) {
    Open();
    UIShopSlot* halo = Slot("Halo");
    shop->currentPage = 1;
    shop->VideoPreviewSelect(halo);
    shop->PassWatchedVideo(halo);
    // Proves that a count was in the store, so the empty string after the purchase means it was
    // removed and not that it was never written.
    ASSERT_EQ(PlayerPrefs::GetString("ShopDataVideosWatched_Hats"), "Halo&1,");
    shop->BuyInstant(halo, false, "lottery");
    shop->SaveData();
    EXPECT_TRUE(halo->item->unlocked);
    EXPECT_EQ(PlayerPrefs::GetString("ShopDataVideosWatched_Hats"), "");
    EXPECT_EQ(PlayerPrefs::GetString("ShopData_Hats"), "Plain,Halo,");
}

TEST_F(ShopTest, ALevelItemBecomesAOneVideoItemOnceItsLevelIsReached) {
    // The two stages lie on either side of the item's level 10. The limit is inclusive: at 9 the
    // item is still locked by level, at 10 it asks for one video instead.
    for (int stage : {9, 10}) {
        Open(stage);
        const UIShopItem& horns = *Slot("Horns")->item;
        bool reached = stage >= 10;
        EXPECT_EQ(horns.onlyForPassedLevel, !reached) << stage;
        EXPECT_EQ(horns.onlyForVideo, reached) << stage;
        EXPECT_EQ(horns.switchedFromLevelToVideo, reached) << stage;
        EXPECT_EQ(horns.requiredWatchedVideos, reached ? 1 : 0) << stage;
        EXPECT_EQ(Slot("Horns")->levelRequiredGroup->gameObject()->activeSelf(), !reached);
        EXPECT_EQ(Slot("Horns")->videoFlagGroup->gameObject()->activeSelf(), reached);
        if (!reached) {
            EXPECT_EQ(Slot("Horns")->levelRequiredText->text(), "LVL10");
        }
        // False at both stages: the item moves from a level lock to a video, never to a purchase.
        EXPECT_FALSE(Slot("Horns")->IsAvailableToBuy());
    }
}

// Needs no shop or store, only a page with two prices. The page is complete once the step equals
// the number of prices: step 1 already asks the last price, 200, but is not complete, while step 2
// is. Steps past the end keep the last price instead of reading outside the list.
TEST(ShopLadder, ThePriceRepeatsItsLastStepAndCompletesThePage) {
    UIShop::ShopPage page;
    page.price = {100, 200};
    const std::tuple<int, int, bool> steps[] = {
        {0, 100, false}, {1, 200, false}, {2, 200, true}, {5, 200, true}};
    for (auto [step, price, complete] : steps) {
        page.currentPriceID = step;
        EXPECT_EQ(page.GetActualPrice(), price) << step;
        EXPECT_EQ(page.PageComplete(), complete) << step;
    }
}

TEST_F(ShopTest, APageIsAffordableOnlyBelowTheBalanceAndWhileItsLadderLasts) {
    Open();
    // Hats 0 costs 200 (step 1), Hats 1 costs 500, Shoes 0 costs 50 but its ladder is done.
    const std::pair<int, int> cases[] = {{50, 0}, {51, 0}, {200, 0}, {201, 1}, {500, 1}, {501, 2}};
    for (auto [balance, pages] : cases) {
        wallet->moneys = balance;
        EXPECT_EQ(shop->GetAvailablePages(), pages) << balance;
    }
    // The balance is still 501 from the last case, enough for both Hats pages, so the drop from
    // two to one comes from hiding alone.
    shop->categories[0].pages[1].buttonsType = UIShop::ButtonsType::Hidden;
    EXPECT_EQ(shop->GetAvailablePages(), 1) << "a hidden page never counts";
}

TEST_F(ShopTest, RandomPicksTakeTheLowestWeightEachOfEqualsAboutEvenly) {
    Open();
    std::vector<UIShopSlot*> slots = {Slot("Cap"), Slot("Crown"), Slot("Bow")};
    // Cap comes first in the list but is passed over, so its weight is higher; Crown and Bow tie,
    // and the earlier one wins.
    EXPECT_EQ(UIShop::GetSlotByWeightPriority(slots), Slot("Crown")) << "first of equals";
    // With these owned, only Cap, Crown and Bow are left for the random purchase to pick from.
    for (const char* owned : {"Halo", "Horns", "Top"})
        Slot(owned)->item->unlocked = true;
    std::map<std::string, int> picks;
    for (int i = 0; i < 400; ++i) {
        // Locked again each round, or the items already won would leave the draw and the counts
        // would say nothing about chance.
        for (const char* name : {"Cap", "Crown", "Bow"})
            Slot(name)->item->unlocked = false;
        shop->BuyInstantRandom(false, 0, "random_ads");
        for (const char* name : {"Cap", "Crown", "Bow"})
            if (Owns(name)) ++picks[name];
    }
    EXPECT_EQ(picks["Cap"], 0);
    // An even split gives about 200 each with a standard deviation of 10, so a limit of 140 lies
    // six deviations below and a fair draw hardly ever fails it.
    EXPECT_GT(picks["Crown"], 140);
    EXPECT_GT(picks["Bow"], 140);
    EXPECT_EQ(picks["Crown"] + picks["Bow"], 400);
}

TEST_F(ShopTest, SelectingChangesTheWornSkinOnceAndOnlyForItsCategory) {
    Open();
    std::vector<std::pair<std::string, int>> raised;
    shop->onItemSelected += [&](HC::Core::ISkin* skin, int category) {
        raised.emplace_back(skin->GetName(), category);
    };
    shop->BuyInstant("Cap", true, "random_currency");
    EXPECT_EQ(raised, (std::vector<std::pair<std::string, int>>{{"Cap", 0}}));
    EXPECT_TRUE(Slot("Cap")->selected);
    EXPECT_FALSE(Slot("Plain")->selected);
    EXPECT_TRUE(Slot("Red")->selected) << "the other category keeps its skin";

    // With the key gone, any write by the next call would bring it back and be seen.
    PlayerPrefs::DeleteKey("SelectedShopSkin_Hats");
    shop->SelectItem("Cap");
    EXPECT_EQ(raised.size(), 1u) << "selecting the selected item raises nothing";
    EXPECT_FALSE(PlayerPrefs::HasKey("SelectedShopSkin_Hats")) << "and writes nothing";
}

TEST_F(ShopTest, SharedModeKeepsOneSkinForTheWholeShop) {
    // Both categories' keys name the same skin, though Red is the default of Shoes. In shared mode
    // the choice belongs to the whole shop, so selecting Plain below also rewrites the Shoes key.
    PlayerPrefs::SetString("SelectedShopSkin_Hats", "Red");
    PlayerPrefs::SetString("SelectedShopSkin_Shoes", "Red");
    Open(1, kTestCatalogue, true);
    ASSERT_NE(shop->sharedSelectedItem, nullptr);
    EXPECT_EQ(shop->sharedSelectedItem->name, "Red");
    shop->SelectItem("Plain");
    EXPECT_TRUE(Slot("Plain")->selected);
    EXPECT_FALSE(Slot("Red")->selected);
    EXPECT_EQ(PlayerPrefs::GetString("SelectedShopSkin_Shoes"), "Plain");
}

TEST_F(ShopTest, ProgressTowardsTheNextLevelItemCountsFromTheLastDoneOne) {
    // Five is listed after Nine on purpose for the check: the last done item must be found by
    // level, not by its place in the list.
    const char* catalogue = R"({"categories": [{"categoryName": "Hats", "pages": [
        {"price": [1], "items": [
          {"name": "Plain", "selectedByDefault": true},
          {"name": "Two", "onlyForPassedLevel": true, "requiredLevelToPass": 2},
          {"name": "Nine", "onlyForPassedLevel": true, "requiredLevelToPass": 9},
          {"name": "Five", "onlyForPassedLevel": true, "requiredLevelToPass": 5}]}]}]})";
    // At both stages Two and Five are done and Nine is next. The span from 5 to 9 is four stages,
    // so each adds 0.25. Stage 6 has only just followed level 5 and gives 0; stage 8 is two stages
    // further and gives 0.5.
    for (auto [stage, progress] : {std::pair{6, 0.0f}, std::pair{8, 0.5f}}) {
        Open(stage, catalogue);
        EXPECT_EQ(shop->GetFirstLockedLevelItem(), Slot("Nine"));
        auto info = shop->GetProgressInfoForCurrentLockedItem(stage);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->levelItemSlot, Slot("Nine"));
        EXPECT_FLOAT_EQ(info->currentProgress, progress) << stage;
        EXPECT_FLOAT_EQ(info->progressToAddPerStage, 0.25f);
    }
    // Reaching stage 9 already frees the item, which leaves no locked level item and so no
    // progress to report.
    Open(9, catalogue);
    EXPECT_EQ(shop->GetFirstLockedLevelItem(), nullptr);
    EXPECT_FALSE(shop->GetProgressInfoForCurrentLockedItem(9));
}

TEST_F(ShopTest, RandomOwnedSlotsLeaveOutTheBannedOnes) {
    PlayerPrefs::SetString("ShopData_Hats", "Plain,Cap,");
    Open();
    // Only Plain and Cap are owned, so with Plain banned each draw must give Cap; repeating it
    // catches a banned or locked slot that turns up only sometimes.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(shop->GetRandomSlot(0, {"Plain"}), Slot("Cap"));
    EXPECT_EQ(shop->GetRandomSlot(0, {"Plain", "Cap"}), nullptr);
    EXPECT_EQ(shop->GetItemCategoryIndex("Blue"), 1);
    EXPECT_EQ(shop->GetItemCategoryIndex("Nobody"), -1);
}

// Whatever the store holds, the shop loads, owns its defaults, wears an owned
// skin and grants nothing it should not; each bad key is logged once.
TEST_F(ShopTest, GarbageInEveryStoredKeyIsIgnoredEntryByEntry) {
    struct Case {
        const char* key;
        const char* value;
    };
    // Each case spoils one key and leaves the others absent. Names must match exactly, so "plain"
    // and "CAP " own nothing. A count equal to the three videos Halo needs is refused like a
    // negative, non-numeric or huge one, since accepting it would grant the item without a video.
    const Case cases[] = {
        {"ShopData_Hats", ""},
        {"ShopData_Hats", ",,,;;"},
        {"ShopData_Hats", "\xff\xfe\x01,plain,CAP ,"},
        {"SelectedShopSkin_Hats", "Crown"},  // exists, not owned
        {"SelectedShopSkin_Hats", "Nobody"},
        {"SelectedShopSkin_Hats", ""},
        {"ShopDataPrices_Hats", "x,-3,"},
        {"ShopDataPrices_Hats", "1.5,99999999999999,"},
        {"ShopDataPrices_Hats", ""},
        {"ShopDataVideosWatched_Hats", "Halo&3,"},  // would finish the item
        {"ShopDataVideosWatched_Hats", "Halo&-1,Halo&x,Halo,&2,Cap&1,"},
        {"ShopDataVideosWatched_Hats", "Halo&99999999999999999,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // Clears what the previous round's shop saved, so that only this case's value is in the
        // store.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString(c.key, c.value);
        int warnings = 0;
        // The sink holds a reference to this round's counter, so it must be removed before the
        // round ends. It is in place only around Open and counts just the warnings of loading.
        int id = engine::Log::AddSink([&](engine::LogLevel level, std::string_view) {
            warnings += level == engine::LogLevel::Warning;
        });
        Open();
        engine::Log::RemoveSink(id);
        // An upper limit only, because this check does not demand a warning for each case, such as
        // an empty value.
        EXPECT_LE(warnings, 1);
        EXPECT_TRUE(Owns("Plain"));
        for (const char* locked : {"Cap", "Crown", "Bow", "Halo", "Horns", "Top"})
            EXPECT_FALSE(Owns(locked)) << locked;
        EXPECT_EQ(shop->categories[0].selectedItem, "Plain");
        EXPECT_EQ(Slot("Halo")->item->videosWatched, 0);
        for (const auto& page : shop->categories[0].pages)
            EXPECT_GE(page.currentPriceID, 0);
    }
}

}  // namespace

namespace {

// A process killed during or after a purchase: the store holds the payment
// and what it bought together, or neither.
class ShopPurchaseStoreTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The process id and the test's name keep tests that run side by side out of each other's
        // store; a leftover directory of the same name is removed before opening.
        dir = std::filesystem::temp_directory_path() /
              ("shop-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(PlayerPrefs::Open(dir));
        // Saved before Open so that the file holds a balance of 1000 for Kill to fall back to.
        PlayerPrefs::SetInt("moneys", 1000);
        PlayerPrefs::Save();
        Open();
    }
    void TearDown() override {
        ShopTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // Drops what was not saved, as a killed process would, and reads the file.
    void Kill() {
        // Only the store is reread. The shop and wallet objects keep their values in memory, so
        // checks after Kill must read PlayerPrefs.
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir));
    }
    std::filesystem::path dir;
};

TEST_F(ShopPurchaseStoreTest, KilledWhileThePickRunsKeepsNeither) {
    shop->Buy();
    EXPECT_EQ(wallet->moneys, 800) << "paid at once";
    // Long enough for the pick to have started and too short for it to end. The payment has so far
    // changed only unsaved state, so the file still holds 1000 and the default item.
    Seconds(0.5f);
    ASSERT_TRUE(shop->isRunning);
    Kill();
    EXPECT_EQ(PlayerPrefs::GetInt("moneys"), 1000);
    EXPECT_EQ(PlayerPrefs::GetString("ShopData_Hats"), "Plain,");
}

TEST_F(ShopPurchaseStoreTest, KilledRightAfterThePickKeepsBoth) {
    shop->Buy();
    // Steps one frame at a time to stop as soon as the pick ends, leaving no spare time in which a
    // late save could hide a missing one. The limit of 600 frames keeps a pick that never ends
    // from hanging the test.
    for (int i = 0; i < 600 && shop->isRunning; ++i)
        Frames(1);
    ASSERT_FALSE(shop->isRunning);
    std::string bought = shop->categories[0].selectedItem;
    EXPECT_NE(bought, "Plain");
    Kill();
    EXPECT_EQ(PlayerPrefs::GetInt("moneys"), 800);
    EXPECT_EQ(PlayerPrefs::GetString("ShopData_Hats"), "Plain," + bought + ",");
    EXPECT_EQ(PlayerPrefs::GetString("SelectedShopSkin_Hats"), bought);
    // The purchase moves the first page from step 1 to 2 and leaves the second at 0. This, the
    // item, the selection and the 200 paid must all have reached the file together.
    EXPECT_EQ(PlayerPrefs::GetString("ShopDataPrices_Hats"), "2,0,");
}

}  // namespace
