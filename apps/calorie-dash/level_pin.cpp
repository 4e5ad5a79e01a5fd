#include "level_pin.h"

#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"

namespace LevelPin {

void Install(int level, unsigned seed) {
    // The first scene reads the level from the store; a restart saves the
    // next one there, so it is put back before the save.
    engine::PlayerPrefs::SetInt("Stage", level);
    engine::PlayerPrefs::SetInt("LastLevelPassed", -1);
    HC::Core::User::onRestartGlobal() += [level, seed, run = 0u]() mutable {
        if (auto* stages = HC::Core::StageManager::instance) {
            stages->temporalCurrentStageID = level;
            HC::Core::StageManager::lastLevelNumberID = -1;
        }
        engine::Random::InitState(seed + ++run);
    };
}

}  // namespace LevelPin
