#pragma once
// Food on the track: spins and bobs until the runner eats it. The runner
// applies its calories (or, for a coin, pays money); Collision only plays the
// eaten effect.

#include "game/gameplay/item.h"

namespace engine {
class ParticleSystem;
}

class Food : public Item {
  public:
    enum class EatType : int {
        Burger = 0,
        Free = 1,
        Chiken = 2,
        Cola = 3,
        Donut = 4,
        Muffin = 5,
        Money = 6
    };

    bool isStatic = false;
    EatType eatType = EatType::Burger;
    // A burst left behind where the food was eaten; optional.
    engine::ParticleSystem* eatFx = nullptr;

    void Start() override;
    void Update() override;
    void Collision(Unit* unit, float valueChange) override;

    // The tuning value of a kind of food; Money has none (coins pay money).
    static bool CaloriesOf(EatType type, float& calories);

    // Headless, how near the runner a food must be for its spin and bob to
    // move it: only the runner touches a food, and nothing draws it.
    static constexpr float kStirDistance = 30.0f;

  private:
    bool stirred_ = true;
};

const char* EatTypeName(Food::EatType type);
