#include "game/gameplay/player.h"

#include "engine/core/math.h"

float Player::PlayerProgress() const {
    return allWay > 0.0f ? engine::Mathf::Clamp01(passedWay / allWay) : 0.0f;
}
