#include "content/finish/finish_wiring.h"

#include "engine/core/layers.h"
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
    if (!ragdoll || !collision.collider) return;
    if (collision.collider->gameObject()->layer() != GameLayers::Floor) return;
    ragdoll->CheckFloor<Enemy>();
}

bool PinsKnock::Interact(HC::Core::Player* player) {
    Unit* unit = player ? player->GetComponent<Unit>() : nullptr;
    if (done || !line || !unit) return false;
    done = true;
    line->ExplosionLine(unit);
    return true;
}

void ScaleDisplay::LateUpdate() {
    if (!text || !label || !anchor) return;
    const bool live = finish && finish->isWeighing;
    text->SetEnabled(live);
    engine::Camera* camera = engine::Camera::main();
    if (!live || !camera) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(anchor->position());
    engine::Canvas* canvas = label->GetComponentInParent<engine::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    label->SetAnchoredPosition({screen.x / scale, screen.y / scale});
}

}  // namespace Content
