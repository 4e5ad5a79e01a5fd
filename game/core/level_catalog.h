#pragma once
// The shipped levels: the packs file and every level file under
// assets/levels/. Each good level becomes a template named "Levels/<file
// name without .json>", which is what a pack's path leads to. Bad files are
// reported and left out; the game goes on with the others.

#include <string>
#include <string_view>
#include <vector>

#include "game/core/stage_manager.h"

namespace HC::Core {

struct LevelCatalogData {
    StageManager::OutType outType = StageManager::OutType::Mix;
    int levelsLoopCount = 0;
    std::vector<StagesPackData> packs;
};

class LevelCatalog {
  public:
    // Reads the packs file; a stage whose path holds no "Resources", leads
    // outside the assets folder or names a level that is not there is left out.
    // Problems are appended as "<file><place>: <what is wrong>".
    static LevelCatalogData ReadPacks(const std::string& packsAsset,
                                      std::vector<std::string>& problems);
    // The same for the text of a packs file; `source` names it in problems.
    static LevelCatalogData ParsePacks(std::string_view text, const std::string& source,
                                       std::vector<std::string>& problems);
    // Registers a template per good level file in `folder` of the assets.
    static int RegisterLevels(const std::string& folder, std::vector<std::string>& problems);
    // Both, once per process, problems logged as warnings; the result is kept.
    static const LevelCatalogData& Shared();
    static void ResetShared();
    // The asset name of a level's file for a pack path, or empty when refused.
    static std::string LevelAssetFor(const std::string& stagePath);
};

}  // namespace HC::Core
