/*
 * Turns the first touch by the user's character into a jump and starts the spring's animation 0.05
 * seconds later.
 */
#include "game/gameplay/spring_jump.h"

#include "engine/anim/animator.h"
#include "engine/core/routine.h"
#include "game/gameplay/unit.h"

bool SpringJump::Interact(Player* /*player*/) {
    if (_isDone) return false;
    // The user is launched, not the argument. If the user is no Unit, the spring stays unspent,
    // because _isDone is set only after this check.
    Unit* unit = dynamic_cast<Unit*>(Player::user);
    if (!unit) return false;
    _interactUnit = unit;
    _isDone = true;
    SpringUp(unit);
    return true;
}

bool SpringJump::Interact(IUnit* /*iUnit*/) {
    return false;
}

void SpringJump::SpringUp(Unit* unit) {
    engine::Ref<engine::Animator> spring(anim);
    engine::DelayedCalls::Add(
        0.05f,
        [spring] {
            if (engine::Animator* a = spring.get()) a->SetEnabled(true);
        },
        true, lifeToken());
    if (unit) unit->Jump(jumpHeight, jumpTime);
}
