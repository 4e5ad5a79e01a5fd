/*
 * Provides an empty default touch reaction and ends the transform's tweens on destruction.
 */
#include "game/gameplay/item.h"

#include "engine/tween/tweens.h"

void Item::Collision(Unit* /*unit*/, float /*valueChange*/) {}

void Item::OnDestroy() {
    engine::Tweens::Kill(transform());
}
