// The catalogue file: the shipped one is whole, and each configuration error
// is refused with the file and the item named while the rest still loads.

#include <gtest/gtest.h>

#include <set>

#include "engine/core/resources.h"
#include "game/meta/shop/shop_catalog.h"

namespace {

TEST(ShopCatalogue, TheShippedCatalogueLoadsWithoutProblems) {
    // The root is relative, so the test has to run from the directory that holds assets.
    engine::Resources::SetAssetsRoot("assets");
    std::vector<std::string> problems;
    ShopCatalogData data = ShopCatalog::Read(ShopCatalog::kAsset, problems);
    // The text after << is evaluated only when the check fails, so front() does not touch an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_GE(data.categories.size(), 3u);
    EXPECT_GE(data.items.size(), 24u);
    int money = 0, video = 0, level = 0;
    for (const auto& category : data.categories) {
        EXPECT_GE(category.pages.size(), 2u) << category.categoryName;
        for (const auto& page : category.pages) {
            int buyable = 0;
            for (const auto& item : page.items) {
                // An item is sold for money when no other way to it is set: no video, no level,
                // not given from the start.
                bool forMoney =
                    !item->onlyForVideo && !item->onlyForPassedLevel && !item->selectedByDefault;
                buyable += forMoney;
                money += forMoney;
                video += item->onlyForVideo;
                level += item->onlyForPassedLevel;
            }
            // The ladder lasts as long as the page has something to sell
            // (the first page of a category starts on its second step).
            if (page.buttonsType != UIShop::ButtonsType::Hidden) {
                // Compares addresses, which works because page is a reference into the vector and
                // not a copy. With 8 items to sell, a first page needs 9 prices and a later one 8,
                // because the first page's opening step is skipped.
                bool first = &page == &category.pages.front();
                EXPECT_EQ(static_cast<int>(page.price.size()), buyable + (first ? 1 : 0))
                    << category.categoryName << " / " << page.pageName;
            }
        }
    }
    // Guards the loop above: a catalogue in which one kind of item vanished would otherwise pass.
    EXPECT_GT(money, 0);
    EXPECT_GT(video, 0);
    EXPECT_GT(level, 0);
}

TEST(ShopCatalogue, ConfigurationErrorsAreRefusedWithTheirPlaceAndItem) {
    // One item more than a page holds. The first is the default, so the category itself stays
    // valid and the surplus item is its one error.
    std::string tooMany;
    for (int i = 0; i < ShopCatalog::kSlotsPerPage + 1; ++i)
        tooMany += std::string(i ? "," : "") + "{\"name\": \"Extra" + std::to_string(i) + "\"" +
                   (i == 0 ? ", \"selectedByDefault\": true" : "") + "}";
    // Valid JSON with seven mistakes, spread so that each sits at a path of its own. The hidden
    // page has no prices, which is allowed because nothing on it is sold.
    const std::string text = R"({"categories": [
      {"categoryName": "NoDefault", "pages": [{"price": [1], "items": [{"name": "Lonely"}]}]},
      {"categoryName": "Good", "pages": [
        {"pageName": "Free", "buttonsType": "FreeSkinAD", "items": [{"name": "Unpriced"}]},
        {"pageName": "Ok", "price": [10, 20], "items": [
          {"name": "Base", "selectedByDefault": true},
          {"name": "Base"},
          {"name": "Clip", "onlyForVideo": true},
          {"name": "Heavy", "weight": -1},
          {"name": "Step", "onlyForPassedLevel": true, "requiredLevelToPass": 3}]},
        {"pageName": "Locked", "buttonsType": "Hidden", "items": [{"name": "Secret"}]},
        {"pageName": "Bad", "price": [5, -2], "items": []}]},
      {"categoryName": "Full", "pages": [{"price": [1], "items": [)" +
                             tooMany + R"(]}]}]})";
    std::vector<std::string> problems;
    ShopCatalogData data = ShopCatalog::Parse(text, "shop.json", problems);

    // True if a single problem both starts with the file and place and contains the text. rfind
    // with position 0 tests the start of the string, so a path in the middle of a message does not
    // count.
    auto mentions = [&](const std::string& place, const std::string& what) {
        for (const auto& p : problems)
            if (p.rfind("shop.json" + place, 0) == 0 && p.find(what) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(mentions("/categories/0", "'NoDefault' has no item with"));
    EXPECT_TRUE(mentions("/categories/1/pages/0", "'Free' sells for money and has no"));
    // The second Base is the one refused; the first keeps the name.
    EXPECT_TRUE(mentions("/categories/1/pages/1/items/1", "'Base': another item has this name"));
    EXPECT_TRUE(mentions("/categories/1/pages/1/items/2", "'Clip': a video item needs"));
    EXPECT_TRUE(mentions("/categories/1/pages/1/items/3", "'Heavy': the weight"));
    // The place goes down to the entry within the price list: index 1 is the -2.
    EXPECT_TRUE(mentions("/categories/1/pages/3/price/1", "expected a price"));
    // Index 9 is the tenth item, one beyond nine slots. The page has no pageName, hence the empty
    // quotes.
    EXPECT_TRUE(mentions("/categories/2/pages/0/items/9", "'Extra9': page '' has only 9 slots"));
    // The exact count shows that no mistake is reported twice and no valid entry is reported.
    EXPECT_EQ(problems.size(), 7u);

    ASSERT_EQ(data.categories.size(), 2u) << "the category without a default is left out";
    // Positions move up once a category is dropped: this is /categories/1 in the file but 0 in the
    // data.
    const auto& good = data.categories[0];
    // Ok and Locked stay. Free, with no prices, and Bad, with a negative one, are dropped as whole
    // pages.
    ASSERT_EQ(good.pages.size(), 2u);
    std::set<std::string> names;
    for (const auto& page : good.pages)
        for (const auto& item : page.items)
            names.insert(item->name);
    // Within a kept page only the faulty items go: the second Base, Clip and Heavy are missing,
    // Step stays.
    EXPECT_EQ(names, (std::set<std::string>{"Base", "Step", "Secret"}));
    // The overfull page is cut to its slots and not thrown away.
    EXPECT_EQ(data.categories[1].pages[0].items.size(),
              static_cast<size_t>(ShopCatalog::kSlotsPerPage));
}

TEST(ShopCatalogue, AFileThatIsNoJsonIsOneProblem) {
    std::vector<std::string> problems;
    ShopCatalogData data = ShopCatalog::Parse("{ not json", "shop.json", problems);
    // Fatal, because the next line reads problems[0].
    ASSERT_EQ(problems.size(), 1u);
    // With no document there is no place to name, so the colon follows the file name directly.
    EXPECT_EQ(problems[0].rfind("shop.json: not valid JSON", 0), 0u) << problems[0];
    EXPECT_TRUE(data.categories.empty());
}

}  // namespace
