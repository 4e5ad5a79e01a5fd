// calorie-dash-tool shop check [ASSETS]: checks the shop's catalogue and
// prints each problem with its file, place and item.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/calorie-dash-tool/command.h"
#include "content/skins/wardrobe.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/meta/shop/shop_catalog.h"

namespace tool {

namespace {
constexpr const char* kUsage =
    "usage: calorie-dash-tool shop check [ASSETS]\n"
    "\n"
    "Checks the shop's catalogue ASSETS/shop.json (ASSETS: the assets folder, by\n"
    "default ./assets). Prints each problem as FILE/PLACE: WHAT IS WRONG and\n"
    "exits with 1 when there is one.\n";

int Check(const std::filesystem::path& assets) {
    std::error_code ec;
    // Checked before the root is set, so a mistyped folder gives one clear message instead of a
    // complaint about the catalogue inside it.
    if (!std::filesystem::is_directory(assets, ec)) {
        std::fprintf(stderr, "shop check: %s is not a folder\n", assets.string().c_str());
        return kExitUsage;
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Resources::SetAssetsRoot(assets);
    std::vector<std::string> problems;
    ShopCatalogData data = ShopCatalog::Read(ShopCatalog::kAsset, problems);
    // Goes over the data just read, so it must follow Read. It adds to the same list, and a
    // problem from either step makes the command fail.
    Content::CheckShopLooks(data, problems);
    // Each problem has to start with a relative path: joining an absolute one would drop the
    // assets folder from the output.
    for (std::string& p : problems)
        std::printf("%s\n", (assets / p).string().c_str());
    // Pages are held per category, so they are summed for the total: two categories with 3 and 1
    // pages print as 4.
    size_t pages = 0;
    for (const auto& category : data.categories)
        pages += category.pages.size();
    std::printf("%zu categories, %zu pages, %zu items, %zu problems\n", data.categories.size(),
                pages, data.items.size(), problems.size());
    return problems.empty() ? kExitOk : kExitFailure;
}

int Run(const std::vector<std::string>& args) {
    return RunAssetsCheck(args, kUsage, Check);
}
}  // namespace

[[maybe_unused]] const bool kShopRegistered =
    RegisterCommandGroup({"shop", "check the shop's catalogue", Run});

}  // namespace tool
