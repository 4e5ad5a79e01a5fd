/*
 * Sets down copies of templates at stored points, either singly as the player's character
 * approaches, checked in each Update, or by the whole group on request. Both paths end in Place,
 * but the streaming one alone reads and sets the done flag.
 */
#include "game/track/dynamic_objects_editor.h"

#include "engine/core/resources.h"
#include "game/gameplay/player.h"

using engine::Vector3;

namespace HC::Core {

namespace {

// A copy of the template at the scene root, unrotated.
void Place(const std::string& templateName, Vector3 point) {
    engine::GameObject* made = engine::Resources::Instantiate(templateName);
    if (!made) return;
    made->transform().SetPositionAndRotation(point, engine::Quaternion::identity());
}

}  // namespace

void DynamicObjectsEditor::DynamicSpawn() {
    if (!Player::user) return;
    const Vector3 player = Player::user->transform()->position();
    for (DynamicObjectGroup& group : groups) {
        if (group.dynamicLoadDistance <= 0.0f) continue;
        for (DynamicPoint& point : group.dynamicPoints) {
            if (point.done) continue;
            if (Vector3::Distance(player, point.point) >= group.dynamicLoadDistance) continue;
            Place(group.template_, point.point);
            // Set even if Place had no template to copy, so a point is tried once and not again in
            // each frame.
            point.done = true;
        }
    }
}

void DynamicObjectsEditor::Respawn() {
    for (const DynamicObjectGroup& group : groups) {
        if (group.dynamicLoadDistance != 0.0f) continue;
        for (const DynamicPoint& point : group.dynamicPoints)
            Place(group.template_, point.point);
    }
}

}  // namespace HC::Core
