/*
 * Passes one hit on the line to its pins and installs the finish hooks on waking.
 */
#include "game/gameplay/enemyes_line.h"

#include "engine/physics/collider.h"
#include "game/gameplay/enemy.h"
#include "game/gameplay/finish_hooks.h"
#include "game/gameplay/unit.h"

void EnemyesLine::Awake() {
    InstallFinishHooks();
}

void EnemyesLine::ExplosionLine(Unit* unit) {
    // Off first, so the runner's cast cannot find the line again and push the pins twice.
    if (myCollider) myCollider->SetEnabled(false);
    engine::Vector3 toLine;
    if (unit) toLine = (transform()->position() - unit->transform()->position()).normalized();
    // Each pin works out its own direction from the runner.
    for (Enemy* pin : enemies)
        if (pin) pin->GetBowling(toLine);
}
