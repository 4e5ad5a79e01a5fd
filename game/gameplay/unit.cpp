#include "game/gameplay/unit.h"

void Unit::Initialize(bool player) {
    isPlayer = player;
    if (player) user = this;
}
