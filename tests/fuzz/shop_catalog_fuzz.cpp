// The shop's catalogue reader, on any text in place of assets/shop.json.

#include <string>
#include <vector>

#include "game/meta/shop/shop_catalog.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> problems;
    ShopCatalogData shop = ShopCatalog::Parse(fuzz::Text(data, size), "shop.json", problems);
    // A full page of exactly kSlotsPerPage items passes and one more traps. The price is worked
    // out only to exercise the calculation on whatever was accepted, so its result is dropped and
    // no particular value is expected.
    for (const auto& category : shop.categories)
        for (const auto& page : category.pages) {
            if (static_cast<int>(page.items.size()) > ShopCatalog::kSlotsPerPage) __builtin_trap();
            (void)page.GetActualPrice();
        }
    return 0;
}
