/*
 * Runs the shop on a scene built in code, so that a test controls its catalogue, balance and
 * events. SetUp puts a memory sink into Analytics and registers a page template. Open then parses
 * a catalogue, makes a wallet and a shop screen that share one scene, and preloads the categories
 * for a level. Slot and Owns ask the shop and so work only once `shop` is set, while UnlockEvents
 * reads the sink that has recorded since SetUp.
 */
#pragma once
// A shop over a small catalogue: two categories, pages of four slots built
// from a test page template, a wallet, and analytics kept in memory.
//
//   Hats   page 0  FreeSkinAD   [100, 200, 300]  Plain (default), Cap (weight 3), Crown, Bow
//          page 1  FreeMoneysAD [500]            Halo (3 videos), Horns (level 10), Top
//   Shoes  page 0  FreeSkinAD   [50]             Red (default), Blue

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/services/analytics.h"
#include "engine/ui/text.h"
#include "game/core/user_data.h"
#include "game/meta/shop/shop_catalog.h"
#include "game/meta/shop/ui_shop.h"
#include "tests/game/ui/ui_fixture.h"

// Sneakers leaves out buttonsType, yet Open insists on a parse without problems, so that key has
// to stay optional. An item added here also shifts the pools and counts that tests on this
// catalogue expect.
inline constexpr const char* kTestCatalogue = R"({
  "categories": [
    {"categoryName": "Hats", "pages": [
      {"pageName": "Caps", "buttonsType": "FreeSkinAD", "price": [100, 200, 300], "items": [
        {"name": "Plain", "selectedByDefault": true},
        {"name": "Cap", "weight": 3},
        {"name": "Crown", "weight": 1},
        {"name": "Bow", "weight": 1}]},
      {"pageName": "Fancy", "buttonsType": "FreeMoneysAD", "price": [500], "items": [
        {"name": "Halo", "onlyForVideo": true, "requiredWatchedVideos": 3},
        {"name": "Horns", "onlyForPassedLevel": true, "requiredLevelToPass": 10},
        {"name": "Top"}]}]},
    {"categoryName": "Shoes", "pages": [
      {"pageName": "Sneakers", "price": [50], "items": [
        {"name": "Red", "selectedByDefault": true},
        {"name": "Blue"}]}]}
  ]
})";

class ShopTest : public UITestBase {
  protected:
    // Caps has exactly this many items, Fancy has three and Sneakers two, so both full and partly
    // filled pages occur.
    static constexpr int kSlots = 4;

    void SetUp() override {
        UITestBase::SetUp();
        sink = std::make_shared<engine::MemoryAnalyticsSink>();
        engine::Analytics::SetSink(sink);
        // Open puts this same name into pageTemplate; the two strings must stay equal or the shop
        // asks for a template nobody registered.
        engine::Resources::RegisterTemplate("TestShopPage", BuildPage);
    }
    void TearDown() override {
        // Analytics is global and would otherwise keep this sink into the next test.
        engine::Analytics::SetSink(nullptr);
        UITestBase::TearDown();
    }

    static void BuildPage(engine::GameObject& root) {
        auto* rect = root.AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({400, 400});
        auto* page = root.AddComponent<UIShopPage>();
        for (int i = 0; i < kSlots; ++i) {
            engine::GameObject* go =
                engine::GameObject::Create("Slot " + std::to_string(i), &root.transform());
            go->AddComponent<engine::RectTransform>()->SetSizeDelta({90, 90});
            auto* slot = go->AddComponent<UIShopSlot>();
            // Makes a named child of this slot with its RectTransform in place before any graphic
            // is added.
            auto part = [go](const char* name) {
                engine::GameObject* p = engine::GameObject::Create(name, &go->transform());
                p->AddComponent<engine::RectTransform>();
                return p;
            };
            slot->icon = part("Icon")->AddComponent<engine::Image>();
            slot->highlight = part("Highlight")->AddComponent<engine::Image>();
            slot->selectedBack = part("Selected")->AddComponent<engine::Image>();
            slot->lockedImage = part("Locked")->AddComponent<engine::Image>();
            // The group and its text sit on one object, so a single SetActive hides or shows both;
            // Level is built the same way.
            engine::GameObject* video = part("Video");
            slot->videoFlagGroup = video->AddComponent<engine::CanvasGroup>();
            slot->videosText = video->AddComponent<engine::Text>();
            engine::GameObject* level = part("Level");
            slot->levelRequiredGroup = level->AddComponent<engine::CanvasGroup>();
            slot->levelRequiredText = level->AddComponent<engine::Text>();
            video->SetActive(false);
            level->SetActive(false);
            // Slots and their video and level marks start inactive, so one that a test finds
            // active was switched on after the template was built.
            go->SetActive(false);
            page->slots.push_back(slot);
        }
    }

    // Builds the scene with the shop (its pages under a content rectangle) and
    // loads it for `stage`.
    void Open(int stage = 1, const char* catalogue = kTestCatalogue, bool shared = false) {
        std::vector<std::string> problems;
        ShopCatalogData data = ShopCatalog::Parse(catalogue, "test.json", problems);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        ASSERT_TRUE(problems.empty()) << problems.front();
        // The callback captures locals by reference and `shop` is used right after it, so this
        // relies on Load running it before it returns.
        Load([&](engine::Scene& scene, UIManager& ui) {
            wallet = engine::GameObject::CreateIn(scene, "Wallet")->AddComponent<UserData>();
            shop = AddScreen<UIShop>(ui, "UIShop");
            shop->currencyInterface = wallet;
            shop->categories = data.categories;
            shop->shareCategoriesSelectedItem = shared;
            shop->pageTemplate = "TestShopPage";
            shop->pagesRect = Child(*shop, "Pages", {400, 400});
        });
        shop->PreloadAllCategories(stage);
    }

    UIShopSlot* Slot(const std::string& name) const { return shop->GetItemSlot(name); }
    // A name without a slot counts as not owned instead of being dereferenced.
    bool Owns(const std::string& name) const {
        UIShopSlot* s = Slot(name);
        return s && s->item->unlocked;
    }
    int UnlockEvents() const {
        int n = 0;
        for (const auto& e : sink->events)
            n += e.name == "skin_unlock";
        return n;
    }

    std::shared_ptr<engine::MemoryAnalyticsSink> sink;
    UserData* wallet = nullptr;
    UIShop* shop = nullptr;
};
