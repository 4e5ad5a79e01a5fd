#pragma once
// The shop's catalogue: assets/shop.json, described in docs/shop.md. Every
// category, page and item is checked as it is read. What would break the shop
// is refused with the file and the item named, and left out: a category
// without a default item, a page that sells for money without a price, an
// item whose name another item already has, more items than a page has slots.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/meta/shop/ui_shop.h"

struct ShopCatalogData {
    bool shareCategoriesSelectedItem = false;
    std::vector<UIShop::ShopCategory> categories;
    // Every item of the catalogue, in file order: the same objects the pages
    // list, reachable for the one-time set-up of their icons.
    std::vector<std::shared_ptr<UIShopItem>> items;
};

class ShopCatalog {
  public:
    static constexpr const char* kAsset = "shop.json";
    // The slots of the shop's page template.
    static constexpr int kSlotsPerPage = 9;

    // Problems are appended as "<source><place>: <what is wrong>".
    static ShopCatalogData Parse(std::string_view text, const std::string& source,
                                 std::vector<std::string>& problems);
    static ShopCatalogData Read(const std::string& asset, std::vector<std::string>& problems);
    // Read once per process, problems logged as warnings; the result is kept.
    static ShopCatalogData& Shared();
    static void ResetShared();
};
