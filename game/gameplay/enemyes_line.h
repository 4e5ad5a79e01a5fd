#pragma once
// The line of pins of the bowling finish. Its collider sits on the "Wall"
// layer, where the runner's sphere cast finds it.

#include <vector>

#include "engine/core/object.h"

namespace engine {
class Collider;
}
class Enemy;
class Unit;

class EnemyesLine : public engine::Component {
  public:
    std::vector<Enemy*> enemies;
    engine::Collider* myCollider = nullptr;

    void Awake() override;
    // Knocks every pin over, away from the runner.
    void ExplosionLine(Unit* unit);
};
