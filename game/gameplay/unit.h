#pragma once
// The runner: a character that moves along the track, changes weight and
// meets the track's objects.

#include <vector>

#include "game/gameplay/player.h"
#include "game/gameplay/weight_level.h"

class Unit : public Player {
  public:
    using WeightLevel = ::WeightLevel;

    bool isPlayer = false;

    // Sets the runner up; the player's own runner becomes Player::user.
    virtual void Initialize(bool player);
};
