#pragma once
// The base of the things on the track that the runner eats or runs into:
// food and obstacles. The runner's contact dispatch calls Collision.

#include "engine/core/object.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class Unit;

class Item : public engine::Component {
  public:
    engine::Collider* myCollider = nullptr;
    engine::Rigidbody* rg = nullptr;
    // The calorie value; subclasses set it from the tuning on first enable.
    float calories = 0.0f;

    virtual void Collision(Unit* unit, float valueChange);

    // Spins, bobs and shrink-outs target the transform; none may outlive it.
    void OnDestroy() override;
};
