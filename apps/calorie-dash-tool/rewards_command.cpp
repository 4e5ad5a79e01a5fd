// calorie-dash-tool rewards check [DIR]: checks the reward games' prize
// tables and the tool skins of an assets folder and prints each problem with
// its file and place.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/calorie-dash-tool/command.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/meta/rewards/prize_tables.h"
#include "game/meta/shop/shop_catalog.h"
#include "game/meta/tools/tool_catalog.h"

namespace tool {

namespace {
constexpr const char* kUsage =
    "usage: calorie-dash-tool rewards check [DIR]\n"
    "\n"
    "Checks DIR/prizes.json (the reward games' prizes and schedule, with the\n"
    "skins it names in the tools and the shop) and DIR/tools.json (the tools\n"
    "and their skins); DIR is the assets folder, by\n"
    "default ./assets. Prints each problem as FILE/PLACE: WHAT IS WRONG and\n"
    "exits with 1 when there is one.\n";

int Check(const std::filesystem::path& assets) {
    std::error_code ec;
    // A path that is missing or is no folder ends here with the usage code, so exit code 1 keeps
    // its meaning of problems found in the files.
    if (!std::filesystem::is_directory(assets, ec)) {
        std::fprintf(stderr, "rewards check: %s is no folder\n", assets.string().c_str());
        return kExitUsage;
    }
    // Keeps log output below the error level off the console, so that it does not mix with the
    // printed problems.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Resources::SetAssetsRoot(assets);
    std::vector<std::string> problems;
    // The tools are read first because the prize tables are checked against them; both readers add
    // to the same list.
    const ToolCatalog tools = ToolCatalog::Read(ToolCatalog::kAsset, problems);
    // The shop's own problems are its check's; here only its names count.
    std::vector<std::string> shopProblems;
    std::vector<std::string> shopSkins;
    // Collects the names of the shop's items, which PrizeTables::Read takes beside the tools to
    // look up the skins that prizes name. It therefore has to finish before that call.
    for (const auto& item : ShopCatalog::Read(ShopCatalog::kAsset, shopProblems).items)
        shopSkins.push_back(item->name);
    const PrizeTables prizes = PrizeTables::Read(PrizeTables::kAsset, tools, &shopSkins, problems);
    // The readers name files relative to the assets root; joining gives a path that can be opened
    // from where the tool was started.
    for (const std::string& p : problems)
        std::printf("%s\n", (assets / p).string().c_str());
    // The totals are printed even when there are problems, and only the problem count decides the
    // exit code.
    std::printf(
        "%zu tools, %zu wheel prizes, %zu roulette prizes, %zu chest treasures, %zu problems\n",
        tools.tools.size(), prizes.wheel.treasures.size(), prizes.roulette.treasures.size(),
        prizes.chestRoom.treasures.size(), problems.size());
    return problems.empty() ? kExitOk : kExitFailure;
}

int Run(const std::vector<std::string>& args) {
    return RunAssetsCheck(args, kUsage, Check);
}
}  // namespace

[[maybe_unused]] const bool kRewardsRegistered =
    RegisterCommandGroup({"rewards", "check the prize tables and the tool skins", Run});

}  // namespace tool
