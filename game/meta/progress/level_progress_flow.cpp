/*
 * Shows where the current level stands in its pack and animates the bar after a win. Awake hooks
 * two user events: the end of a game records the stage number in the static lastWonLevel, and the
 * next game init calls Show. Show compares the two numbers to choose between a still bar and an
 * animated one.
 */
#include "game/meta/progress/level_progress_flow.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"

// Nothing here runs every frame, so the frame need not visit it.
[[maybe_unused]] static const bool kQuietLevelProgressFlow =
    engine::Runtime::DeclareQuiet(typeid(LevelProgressFlow));

using HC::Core::StageManager;

LevelProgressFlow::Place LevelProgressFlow::PlaceOf(int level) {
    Place place;
    auto* stages = StageManager::instance;
    if (!stages || stages->stagesPacks.empty()) return place;
    int n = std::max(1, level) - 1;
    for (size_t p = 0; p < stages->stagesPacks.size(); ++p) {
        const auto& pack = stages->stagesPacks[p];
        int size = static_cast<int>(pack.stageData.size());
        if (size > 0 && n < size) return {n, size, pack.name};
        // With packs of 10 and 5 levels, level 12 starts as n = 11 and becomes 1 here, the second
        // point of the second pack.
        n -= size;
    }
    const auto& last = stages->stagesPacks.back();
    int size = std::max(1, static_cast<int>(last.stageData.size()));
    // With the same packs, level 18 leaves n = 2 after both, giving position 2 of 5.
    return {n % size, size, "BONUS LEVELS"};
}

void LevelProgressFlow::Awake() {
    auto* user = HC::Core::User::instance;
    if (!user) return;
    engine::Ref<LevelProgressFlow> self(this);
    user->onGameInit += [self] {
        LevelProgressFlow* flow = self.get();
        if (flow && StageManager::instance) flow->Show(StageManager::instance->currentStageID);
    };
    user->onGameFinished += [] {
        if (StageManager::instance) lastWonLevel = StageManager::instance->currentStageID;
    };
}

void LevelProgressFlow::Show(int level) {
    if (!bar) return;
    Place place = PlaceOf(level);
    if (packName) packName->SetText(place.name);
    // At position 0 the level just won belongs to the previous group, so this bar has no point to
    // complete.
    const bool justWon = lastWonLevel == level - 1 && place.position > 0;
    // Used up here, so a later Show without a new win draws the bar still.
    lastWonLevel = -1;
    if (!justWon) {
        bar->Initialize(place.position, place.count);
        return;
    }
    // The last win completes its point before the player's eyes.
    bar->Initialize(place.position - 1, place.count);
    engine::Ref<UIProgress> ref(bar);
    engine::Tweens::DelayedCall(
        0.7f,
        [ref] {
            if (UIProgress* b = ref.get()) b->ProgressToNext(true);
        },
        true);
}
