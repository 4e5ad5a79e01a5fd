// calorie-dash-tool settings check [DIR]: checks the tuning file of an assets
// folder and prints every field that is missing, malformed or out of range.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/calorie-dash-tool/command.h"
#include "engine/core/resources.h"
#include "game/core/settings_loader.h"
#include "game/gameplay/game_layers.h"

namespace tool {

namespace {
constexpr const char* kUsage =
    "usage: calorie-dash-tool settings check [DIR]\n"
    "\n"
    "Checks DIR/settings.json (DIR: the assets folder, by default ./assets).\n"
    "Prints each bad field as FILE/FIELD: WHAT IS WRONG and exits with 1 when\n"
    "there is one; the game plays such a field with its shipped value.\n";

int Check(const std::filesystem::path& assets) {
    engine::Resources::SetAssetsRoot(assets);
    GameLayers::Setup();  // the layer names the masks use
    HC::Core::Settings settings = HC::Core::SettingsLoader::ShippedDefaults();
    std::vector<std::string> problems;
    HC::Core::SettingsLoader::ReadFile("settings.json", settings, problems);
    for (const std::string& p : problems)
        std::printf("%s\n", p.c_str());
    std::printf("%zu problems\n", problems.size());
    return problems.empty() ? kExitOk : kExitFailure;
}

int Run(const std::vector<std::string>& args) {
    return RunAssetsCheck(args, kUsage, Check);
}
}  // namespace

[[maybe_unused]] const bool kSettingsRegistered =
    RegisterCommandGroup({"settings", "check the tuning file", Run});

}  // namespace tool
