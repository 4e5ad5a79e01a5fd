/*
 * Turns JSON assets into level templates and into the packs that list the stages to play. The two
 * sides meet in the resource name: RegisterLevels files a template under it, and a stage path is
 * reduced to the same name. Shared runs the whole chain on first use: register the levels, read
 * the packs, drop stages without a template, log the problems. One problems list is passed through
 * all steps, so a fault in one file is noted there and the work continues.
 */
#include "game/core/level_catalog.h"

#include <optional>

#include "engine/core/data.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/track/level_builder.h"
#include "game/track/level_file.h"

namespace HC::Core {

namespace {
// "Levels/level_01" -> "levels/level_01.json".
std::string AssetOfResource(const std::string& resource) {
    std::string asset = resource;
    // The 7 is the length of "Levels/". A name without that prefix keeps its folder and just gains
    // the extension.
    if (asset.rfind("Levels/", 0) == 0) asset = "levels/" + asset.substr(7);
    return asset + ".json";
}
}  // namespace

// Judges the path alone. ParsePacks tests for the file itself afterwards, so that a refused path
// and an absent file are reported as different problems.
std::string LevelCatalog::LevelAssetFor(const std::string& stagePath) {
    std::string resource = StageManager::ResourceNameOf(stagePath);
    if (resource.empty()) return {};
    std::string asset = AssetOfResource(resource);
    if (!engine::Resources::ResolvePath(asset)) return {};
    return asset;
}

LevelCatalogData LevelCatalog::ReadPacks(const std::string& packsAsset,
                                         std::vector<std::string>& problems) {
    auto text = engine::Resources::LoadText(packsAsset);
    if (!text) {
        problems.push_back(packsAsset + ": cannot be read");
        return {};
    }
    return ParsePacks(*text, packsAsset, problems);
}

LevelCatalogData LevelCatalog::ParsePacks(std::string_view text, const std::string& source,
                                          std::vector<std::string>& problems) {
    LevelCatalogData data;
    std::string error;
    auto doc = engine::DataNode::Parse(text, &error);
    // On a parse failure, or a document that is not an object, the caller gets the defaults: Mix,
    // a loop count of 0 and no packs.
    if (!doc || !doc->isObject()) {
        problems.push_back(source + ": not valid JSON (" + error + ")");
        return data;
    }
    // A missing outType counts as "Mix" and is no problem; an unknown word is reported and the
    // default Mix stays.
    std::string out = (*doc)["outType"].AsString("Mix");
    if (out == "Repeat")
        data.outType = StageManager::OutType::Repeat;
    else if (out != "Mix")
        problems.push_back(source + "/outType: expected Mix or Repeat");
    data.levelsLoopCount = (*doc)["levelsLoopCount"].AsInt(0);
    engine::DataNode packs = (*doc)["packs"];
    if (!packs.isArray()) problems.push_back(source + "/packs: expected a list of packs");
    for (size_t p = 0; p < packs.size(); ++p) {
        StagesPackData pack;
        pack.name = packs[p]["name"].AsString();
        engine::DataNode stages = packs[p]["stages"];
        if (!stages.isArray())
            problems.push_back(source + stages.path() + ": expected a list of stages");
        for (size_t s = 0; s < stages.size(); ++s) {
            engine::DataNode stage = stages[s];
            // Without a stageNumber the place in the file counts, from 1: the entry at s = 2
            // becomes 3. A stage left out earlier does not shift it, because s counts the file's
            // entries and not the kept ones.
            StageData entry{stage["stageNumber"].AsInt(static_cast<int>(s) + 1),
                            stage["path"].AsString()};
            std::string asset = LevelAssetFor(entry.path);
            if (asset.empty()) {
                problems.push_back(
                    source + stage["path"].path() +
                    ": the path must lead to a level inside the assets' Resources folder");
                continue;
            }
            if (!engine::Resources::Exists(asset)) {
                problems.push_back(source + stage["path"].path() + ": no level file " + asset);
                continue;
            }
            pack.stageData.push_back(entry);
        }
        // Added even when all its stages were left out, so a pack's index stays its place in the
        // file.
        data.packs.push_back(std::move(pack));
    }
    return data;
}

int LevelCatalog::RegisterLevels(const std::string& folder, std::vector<std::string>& problems) {
    int count = 0;
    for (const std::string& file : engine::Resources::ListFolder(folder, ".json")) {
        // The packs file lies among the levels but is not one.
        if (file == "packs.json") continue;
        std::string asset = folder + "/" + file;
        auto text = engine::Resources::LoadText(asset);
        if (!text) continue;
        auto level = LevelFile::Parse(*text, asset, problems);
        if (!level) continue;
        // The 5 is the length of ".json": "level_01.json" becomes "Levels/level_01". The prefix is
        // fixed, whatever folder was passed in.
        std::string name = "Levels/" + file.substr(0, file.size() - 5);
        level->name = name;
        // The parsed level is moved into the builder, which owns it for as long as the template is
        // registered. The name is a separate string, so the move does not touch it.
        engine::Resources::RegisterTemplate(name,
                                            [data = std::move(*level)](engine::GameObject& root) {
                                                LevelBuilder::Build(data, root);
                                            });
        ++count;
    }
    return count;
}

namespace {
// The optional tells "not read yet" from "read, but no packs", so an empty catalog is not read
// again on every call.
std::optional<LevelCatalogData>& SharedSlot() {
    static std::optional<LevelCatalogData> slot;
    return slot;
}
}  // namespace

const LevelCatalogData& LevelCatalog::Shared() {
    auto& slot = SharedSlot();
    if (!slot) {
        std::vector<std::string> problems;
        // Has to run before the filter below, which would otherwise find no templates and empty
        // the packs.
        RegisterLevels("levels", problems);
        slot = ReadPacks("levels/packs.json", problems);
        // A level file that was refused has no template to play.
        for (StagesPackData& pack : slot->packs)
            std::erase_if(pack.stageData, [&problems](const StageData& stage) {
                // ParsePacks saw only that the file exists; one that LevelFile::Parse refused gets
                // past it and is caught here.
                if (engine::Resources::HasTemplate(StageManager::ResourceNameOf(stage.path)))
                    return false;
                problems.push_back(stage.path + ": its level was refused; left out of the pack");
                return true;
            });
        for (auto& p : problems)
            engine::Log::Warning(p);
    }
    return *slot;
}

void LevelCatalog::ResetShared() {
    // References handed out by Shared() end here, and its next call reads the files again.
    // Templates already registered are not removed.
    SharedSlot().reset();
}

}  // namespace HC::Core
