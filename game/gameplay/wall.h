#pragma once
// A wall of bricks across the track. A runner heavy enough pays its calorie
// cost and bursts through; a lighter one bounces back dead. A trainer
// knocked into it breaks it too. The bricks are kinematic bodies until the
// wall breaks, then physics throws them and they shrink away.

#include <vector>

#include "engine/core/math.h"
#include "game/gameplay/interfaces.h"
#include "game/gameplay/player.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class Wall : public engine::Component, public HC::Core::IInteractable {
  public:
    // The trigger the runner meets in front of the bricks.
    engine::Collider* triggerCollider = nullptr;
    std::vector<engine::Rigidbody*> rgParts;
    float _loseCalories = 0.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Whether a wall of the game is still standing: what could break one (a
    // knocked trainer flying) need not look around when none is.
    static bool AnyStanding();

    bool isDone = false;
    bool GetIsDone() const override { return isDone; }
    void SetIsDone(bool done) override { isDone = done; }

    bool Interact(Player* player) override;
    bool Interact(IUnit* iUnit) override;

    void BreakWall();
    void ForceParts(engine::Vector3 position, float force, float radius, float forwardForce);
    std::vector<engine::Collider*> FindParts(engine::Vector3 position, float radius,
                                             uint32_t mask) const;

  private:
    void SpawnEffect(engine::Vector3 position) const;
    static std::vector<Wall*>& All();
};
