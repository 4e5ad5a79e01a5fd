#pragma once
// The runner's death ragdoll: a physics copy of the skeleton, built beside
// the animated body, that takes over in the same pose and fatness when the
// character dies and is thrown forward and up.

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Rigidbody;
class SkinnedMeshRenderer;
}  // namespace engine

namespace HC::Core {

class Player;

class Ragdoll : public engine::Component {
  public:
    // True while the ragdoll is shown.
    bool ragdollEnabled = false;
    // The animated character's renderer; material slots 0 and 2 are tinted.
    engine::SkinnedMeshRenderer* graphicRender = nullptr;
    // Root of the animated character's visuals.
    engine::Transform* character = nullptr;
    // Root of the ragdoll copy; a child of the visuals while unused.
    engine::Transform* ragdoll = nullptr;
    engine::Transform* originalHip = nullptr;
    // Carries the body-shape blend shapes.
    engine::SkinnedMeshRenderer* originalMesh = nullptr;
    engine::Rigidbody* ragdollHip = nullptr;
    engine::SkinnedMeshRenderer* ragdollMesh = nullptr;
    engine::SkinnedMeshRenderer* ragdollClothMesh = nullptr;
    std::vector<engine::Transform*> hands;

    // The death: copies the body's shape and pose, swaps the bodies, and
    // with `epic` throws the ragdoll; every ragdoll body also gets
    // `additionalForce` as a velocity change.
    void EpicRagdoll(Player* player, bool epic,
                     std::optional<engine::Vector3> additionalForce = std::nullopt);
    void EnableRagdoll(Player* player);
    void DisableRagdoll(Player* player);
    virtual void ColorMesh(engine::Color color);
    void ColorPlayer(engine::Color color);
};

}  // namespace HC::Core
