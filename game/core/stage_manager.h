#pragma once
// Knows the levels, grouped in packs; keeps the player's level number,
// chooses the level to load (looping after the last one) and instantiates it.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace HC::Core {

class Stage;

struct StageData {
    int stageNumber = 0;
    // Asset path of the level template; it contains the folder "Resources".
    std::string path;
};

struct StagesPackData {
    std::string name;
    std::vector<StageData> stageData;
};

class StageManager : public engine::Component {
  public:
    enum class OutType : int { Mix = 0, Repeat = 1 };

    static inline StageManager* instance = nullptr;

    OutType outType = OutType::Mix;
    std::vector<StagesPackData> stagesPacks;
    Stage* currentStage = nullptr;
    int currentStageID = 1;
    int currentPackID = 0;
    int temporalCurrentStageID = 1;
    std::optional<StageData> currentStageData;
    std::vector<StageData> currentStagesPaths;
    // The authored start value of the level-loop counter.
    int authoredLevelsLoops = 0;

    static inline int totalLevelsStarted = 0;
    static inline int sessionLastLevel_ = -1;
    static inline int lastLevelNumberID = -1;
    static inline int sessionLevelsStarted = 0;
    static inline int sessionLevelsPassedCount = 0;

    int levelsLoops() const { return levelsLoops_; }
    void SetLevelsLoops(int v) { levelsLoops_ = v; }
    static int sessionLastLevel() { return sessionLastLevel_; }
    static void SetSessionLastLevel(int v) { sessionLastLevel_ = v; }

    int allStagesCount() const;
    int stageNumberInList() const;

    void Awake() override;
    void OnDestroy() override;

    void InstantiateStage(int number, int packID, int maxLevel,
                          const std::vector<int>* availableStages);
    void Initialize(int number, int packID, int maxLevel, const std::vector<int>* availableStages) {
        InstantiateStage(number, packID, maxLevel, availableStages);
    }
    std::vector<StageData> GetAvailableStages(const StagesPackData& pack,
                                              const std::vector<int>* availableIDs) const;
    int GetStageOutNumber(int stagesCount);
    void CompleteStage();
    void SetPreviousStage();

    // The resource name of a level path: from "Resources" on, without
    // "Resources/" and ".prefab". Empty when the path holds no "Resources".
    static std::string ResourceNameOf(const std::string& path);

  private:
    void Save();
    int levelsLoops_ = 0;
};

}  // namespace HC::Core
