#pragma once
// One calorie range of the runner and what it looks like there. The levels
// come from the tuning settings, lightest first; the upper bound of the last
// one is the most calories a runner can hold.

#include "engine/core/math.h"
#include "game/gameplay/body_type.h"

struct WeightLevel {
    BodyType bodyType = BodyType::VerySkinny;
    // x: the level is left downward below it; y: left upward on reaching it.
    engine::Vector2 caloriesRange;
    engine::Vector3 colliderScale = engine::Vector3::one();
};
