/*
 * Relays physics contacts, the runner's interaction and the weighing state to the gameplay objects
 * bound in the components' fields, checking those pointers before use.
 */
#include "content/finish/finish_wiring.h"

#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/effects/ragdoll_low.h"
#include "game/gameplay/enemy.h"
#include "game/gameplay/enemyes_line.h"
#include "game/gameplay/finish.h"
#include "game/gameplay/game_layers.h"
#include "game/gameplay/unit.h"

namespace Content {

void FloorProbe::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider) return;
    if (collision.collider->gameObject()->layer() != GameLayers::Floor) return;
    FloorProbe& first = lead ? *lead : *this;
    // The parts of one figure touch down one after the other: one landing.
    const double now = engine::Time::time();
    // Ignored contacts don't extend the window: after a landing at 2.0 s, one at 2.4 is dropped
    // and one at 2.5 counts.
    if (first.landedAt >= 0.0 && now - first.landedAt < kLandingTime) return;
    first.landedAt = now;
    if (first.ragdoll) first.ragdoll->CheckFloor<Enemy>();
}

bool PinsKnock::Interact(HC::Core::Player* player) {
    Unit* unit = player ? player->GetComponent<Unit>() : nullptr;
    if (done || !line || !unit) return false;
    // Set before the call, so a repeat during the explosion is refused; a rejected player leaves
    // it unset.
    done = true;
    line->ExplosionLine(unit);
    return true;
}

void ScaleDisplay::LateUpdate() {
    // A missing finish keeps the text off.
    if (text) text->SetEnabled(finish && finish->isWeighing);
}

}  // namespace Content
