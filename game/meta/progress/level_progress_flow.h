#pragma once
// The level bar of the start screen: a point for every level of the current
// pack, the current level pulsing and the pack's name above. After a win
// that stays in the pack, the point just won completes and the bar slides on.
// Levels past the last pack go on in groups the size of the last pack.

#include <string>

#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/meta/progress/ui_progress.h"

class LevelProgressFlow : public engine::Component {
  public:
    UIProgress* bar = nullptr;
    engine::Text* packName = nullptr;

    struct Place {
        int position = 0;  // 0-based within the group
        int count = 1;
        std::string name;
    };
    // Where the 1-based level stands among the packs.
    static Place PlaceOf(int level);

    void Awake() override;
    void Show(int level);

    // The level won last in this process, kept over the restart.
    static inline int lastWonLevel = -1;
};
