// calorie-dash-tool levels check [DIR]: checks every level file and the packs
// file of an assets folder and prints each problem with its file and place.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/calorie-dash-tool/command.h"
#include "content/content.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/core/level_catalog.h"
#include "game/track/level_file.h"

namespace tool {

namespace {
constexpr const char* kUsage =
    "usage: calorie-dash-tool levels check [DIR]\n"
    "\n"
    "Checks every level file in DIR/levels (DIR: the assets folder, by default\n"
    "./assets) and the packs file DIR/levels/packs.json. Prints each problem as\n"
    "FILE/PLACE: WHAT IS WRONG and exits with 1 when there is one.\n";

// Templates a level names that the game does not have.
void CheckTemplates(const LevelData& level, const std::string& source,
                    std::vector<std::string>& problems) {
    // Appends a problem only when the template is missing. The place is joined straight onto the
    // file name, so the second template of the third object in the first section reads
    // FILE/sections/0/objects/2/templates/1: indices count from zero.
    auto need = [&](const std::string& name, const std::string& place) {
        if (!engine::Resources::HasTemplate(name))
            problems.push_back(source + place + ": no template named '" + name + "'");
    };
    // An empty runner template counts as "none named" and is passed over, while the entries of an
    // object's template list are looked up whatever they hold.
    if (!level.runnerTemplate.empty()) need(level.runnerTemplate, "/runner/template");
    for (size_t s = 0; s < level.sections.size(); ++s)
        for (size_t o = 0; o < level.sections[s].objects.size(); ++o)
            for (size_t t = 0; t < level.sections[s].objects[o].templates.size(); ++t)
                need(level.sections[s].objects[o].templates[t],
                     "/sections/" + std::to_string(s) + "/objects/" + std::to_string(o) +
                         "/templates/" + std::to_string(t));
}

int Check(const std::filesystem::path& assets) {
    std::error_code ec;
    // With the error_code overload a missing or unreadable path gives false instead of throwing,
    // so a wrong DIR ends in a message and the usage exit code.
    if (!std::filesystem::is_directory(assets / "levels", ec)) {
        std::fprintf(stderr, "levels check: %s has no levels folder\n", assets.string().c_str());
        return kExitUsage;
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // The root has to be set before ListFolder, LoadText and ReadPacks below, which are given
    // names relative to the assets folder.
    engine::Resources::SetAssetsRoot(assets);
    Content::Register();
    std::vector<std::string> problems;
    int levels = 0;
    for (const std::string& file : engine::Resources::ListFolder("levels", ".json")) {
        // The packs file lies in the same folder but is not a level; ReadPacks handles it after
        // the loop.
        if (file == "packs.json") continue;
        std::string asset = "levels/" + file;
        auto text = engine::Resources::LoadText(asset);
        std::string source = (assets / asset).string();
        if (!text) {
            problems.push_back(source + ": cannot be read");
            continue;
        }
        // Parse reports into the shared list and may give no level, in which case there are no
        // templates to look up. The file still counts in the total; only one that could not be
        // read is left out.
        auto level = LevelFile::Parse(*text, source, problems);
        if (level) CheckTemplates(*level, source, problems);
        ++levels;
    }
    // ReadPacks is given a path relative to the root, so its problems are collected apart and get
    // the assets folder put in front. Level problems already carry it through `source` and must
    // not get it twice.
    std::vector<std::string> packProblems;
    auto packs = HC::Core::LevelCatalog::ReadPacks("levels/packs.json", packProblems);
    for (auto& p : packProblems)
        problems.push_back((assets / p).string());
    int stages = 0;
    for (auto& pack : packs.packs)
        stages += static_cast<int>(pack.stageData.size());
    // A packs file without a single stage fails the check even if the reader had no complaint
    // about it.
    if (stages == 0)
        problems.push_back((assets / "levels/packs.json").string() + ": no playable stage");

    for (auto& p : problems)
        std::printf("%s\n", p.c_str());
    std::printf("%d level files, %d stages in %zu packs, %zu problems\n", levels, stages,
                packs.packs.size(), problems.size());
    return problems.empty() ? kExitOk : kExitFailure;
}

int Run(const std::vector<std::string>& args) {
    return RunAssetsCheck(args, kUsage, Check);
}
}  // namespace

[[maybe_unused]] const bool kLevelsRegistered =
    RegisterCommandGroup({"levels", "check level files and the packs file", Run});

}  // namespace tool
