/*
 * Picks the level to play, instantiates it and keeps the progress counters in PlayerPrefs. Awake
 * restores the counters and hooks Save to the User's event. InstantiateStage lists the candidate
 * levels, turns the requested number into an index and records the chosen pack and level.
 * CompleteStage and SetPreviousStage change temporalCurrentStageID alone; Save stores that value
 * under "Stage", and Awake reads it back into both IDs.
 */
#include "game/core/stage_manager.h"

#include <climits>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/saturate.h"
#include "engine/prefs/player_prefs.h"
#include "game/core/stage.h"
#include "game/core/user.h"
#include "game/track/extensions.h"

namespace HC::Core {

using engine::PlayerPrefs;

void StageManager::Awake() {
    instance = this;
    // User::instance must already be set when this runs, otherwise neither saving nor the start
    // counters are hooked up.
    if (User* user = User::instance) {
        user->onApplicationSaved += [this] { Save(); };
        user->onGameRunned += [] {
            totalLevelsStarted = engine::SaturatingAdd(totalLevelsStarted, 1);
            sessionLevelsStarted = engine::SaturatingAdd(sessionLevelsStarted, 1);
        };
    }
    currentStageID = PlayerPrefs::GetInt("Stage", 1, 1, INT_MAX);
    temporalCurrentStageID = currentStageID;
    levelsLoops_ = PlayerPrefs::GetInt("LevelsLoopCount", authoredLevelsLoops, 0, INT_MAX);
    totalLevelsStarted = PlayerPrefs::GetInt("LastLevelStarted", 0, 0, INT_MAX);
    lastLevelNumberID = PlayerPrefs::GetInt("LastLevelPassed", -1, -1, INT_MAX);
}

void StageManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void StageManager::Save() {
    PlayerPrefs::SetInt("Stage", temporalCurrentStageID);
    PlayerPrefs::SetInt("LevelsLoopCount", levelsLoops_);
    PlayerPrefs::SetInt("LastLevelStarted", totalLevelsStarted);
    PlayerPrefs::SetInt("LastLevelPassed", lastLevelNumberID);
}

int StageManager::allStagesCount() const {
    int count = 0;
    for (auto& pack : stagesPacks)
        count += static_cast<int>(pack.stageData.size());
    return count;
}

// Zero-based position across all packs, or -1 before a level is loaded. With packs of 3 and 4
// levels, the third level of the second pack gives 3 + 2 = 5.
int StageManager::stageNumberInList() const {
    if (!currentStage || !currentStageData) return -1;
    int number = 0;
    for (int p = 0; p < currentPackID && p < static_cast<int>(stagesPacks.size()); ++p)
        number += static_cast<int>(stagesPacks[p].stageData.size());
    if (currentPackID >= static_cast<int>(stagesPacks.size())) return number;
    auto& list = stagesPacks[currentPackID].stageData;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].path == currentStageData->path &&
            list[i].stageNumber == currentStageData->stageNumber)
            return number + static_cast<int>(i);
    return number;
}

std::vector<StageData> StageManager::GetAvailableStages(
    const StagesPackData& pack, const std::vector<int>* availableIDs) const {
    if (!availableIDs) return pack.stageData;
    std::vector<StageData> out;
    // IDs outside the pack are skipped; the order and repeats of the list are kept.
    for (int id : *availableIDs)
        if (id >= 0 && id < static_cast<int>(pack.stageData.size()))
            out.push_back(pack.stageData[id]);
    return out;
}

int StageManager::GetStageOutNumber(int stagesCount) {
    if (outType == OutType::Repeat) return 0;
    // An earlier pick stays in force until CompleteStage or SetPreviousStage resets it to -1, so
    // retrying gives the same level. After that the last level of the session is left out: with 3
    // levels and last index 1, the choice is 0 or 2.
    if (lastLevelNumberID != -1) return lastLevelNumberID;
    std::vector<int> candidates;
    for (int i = 0; i < stagesCount; ++i)
        if (i != sessionLastLevel_) candidates.push_back(i);
    // A pack of one level has no other level to pick: it plays that one again.
    if (candidates.empty()) candidates.push_back(0);
    Extensions::Shuffle(candidates);
    lastLevelNumberID = candidates.front();
    return lastLevelNumberID;
}

std::string StageManager::ResourceNameOf(const std::string& path) {
    size_t at = path.find("Resources");
    if (at == std::string::npos) return {};
    // "Assets/Resources/Levels/L1.prefab" is cut to "Resources/Levels/L1.prefab" and ends as
    // "Levels/L1".
    std::string name = path.substr(at);
    auto erase = [&name](const std::string& part) {
        size_t p = name.find(part);
        if (p != std::string::npos) name.erase(p, part.size());
    };
    erase("Resources/");
    erase(".prefab");
    return name;
}

void StageManager::InstantiateStage(int number, int packID, int maxLevel,
                                    const std::vector<int>* availableStages) {
    if (allStagesCount() == 0) return;
    if (packID < 0 || packID >= static_cast<int>(stagesPacks.size())) return;
    currentPackID = packID;
    if (availableStages) {
        currentStagesPaths = GetAvailableStages(stagesPacks[packID], availableStages);
    } else {
        // Without a list the levels run on through the later packs, so the
        // level number counts across packs as allStagesCount does.
        currentStagesPaths.clear();
        for (size_t p = packID; p < stagesPacks.size(); ++p)
            for (const StageData& d : stagesPacks[p].stageData)
                currentStagesPaths.push_back(d);
    }
    if (currentStagesPaths.empty()) return;
    int count = static_cast<int>(currentStagesPaths.size());
    if (number >= maxLevel) number = GetStageOutNumber(count);
    // Wraps in both directions: with 5 levels, 7 gives 2, and -1 gives (-1 + 5) % 5 = 4.
    int index = ((number % count) + count) % count;
    sessionLastLevel_ = index;
    lastLevelNumberID = index;

    const StageData chosen = currentStagesPaths[index];
    if (!availableStages) {
        // The pack that holds the chosen level.
        int first = 0;
        // Walks the packs in the order the list was built. With sizes 3 and 4 and index 5, the
        // first pack ends at 3, and 5 < 7 selects the second.
        for (size_t p = packID; p < stagesPacks.size(); ++p) {
            int size = static_cast<int>(stagesPacks[p].stageData.size());
            if (index < first + size) {
                currentPackID = static_cast<int>(p);
                break;
            }
            first += size;
        }
    }
    std::string name = ResourceNameOf(chosen.path);
    engine::GameObject* level = engine::Resources::Instantiate(name);
    if (!level) {
        engine::Log::Warning("StageManager: level '" + chosen.path + "' could not be loaded");
        return;
    }
    currentStage = level->GetComponent<Stage>();
    currentStageData = chosen;
    // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole name is
    // kept.
    level->SetName(name.substr(name.find_last_of('/') + 1));
}

void StageManager::CompleteStage() {
    lastLevelNumberID = -1;
    sessionLevelsPassedCount = engine::SaturatingAdd(sessionLevelsPassedCount, 1);
    // Counts from currentStageID, so a second call does not advance the level number again.
    temporalCurrentStageID = engine::SaturatingAdd(currentStageID, 1);
}

void StageManager::SetPreviousStage() {
    lastLevelNumberID = -1;
    // At least 1, because std::clamp needs an upper bound no lower than the lower one. From level
    // 1 the result stays 1.
    int count = std::max(1, allStagesCount());
    temporalCurrentStageID = std::clamp(currentStageID - 1, 1, count);
}

}  // namespace HC::Core
