#pragma once
// An active-balance ragdoll: it keeps itself upright by pushing its upper
// body up and its legs down, and loses its balance for three seconds after
// a hit that moves the hip faster than a threshold.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Rigidbody;
}

namespace HC::Core {

class Player;

class ProceduralRagdoll : public engine::Component {
  public:
    struct BodyPart {
        engine::Rigidbody* rg = nullptr;
        float force = 0.0f;
    };

    // Its rigid body and visuals root are used.
    Player* characterLogic = nullptr;
    engine::Transform* character = nullptr;
    engine::Transform* ragdoll = nullptr;
    engine::Transform* originalHip = nullptr;
    engine::Transform* ragdollHip = nullptr;
    std::vector<BodyPart> partsForBalance;
    std::vector<BodyPart> legs;
    // Its speed decides the loss of balance.
    engine::Rigidbody* hip = nullptr;
    float breakBalanceMagnitude = 0.0f;
    bool balance = true;
    float resetBalanceTime = 0.0f;
    engine::Vector3 closestFloor;
    // The projectile template of the test hit.
    engine::Rigidbody* testHit = nullptr;
    float force = 15.0f;

    void FixedUpdate() override { Balance(); }

    void EnableRagdoll();
    void DisableRagdoll();

  private:
    void Balance();
    // Design-time: throws a copy of testHit along its forward direction.
    void DebugHit();
};

}  // namespace HC::Core
