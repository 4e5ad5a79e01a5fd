#pragma once
// Turns a level's data into the level's objects: the stage, the track
// sections joined end to start, the section list of the track manager, the
// placement records of each section, the runner and the finish set-ups.

#include "engine/core/object.h"
#include "game/track/level_file.h"

class LevelBuilder {
  public:
    static void Build(const LevelData& level, engine::GameObject& root);
    // Template names of the finish set-ups, indexed by finish type.
    static const char* FinishTemplateName(HC::Core::Stage::FinishType type);
};
