#pragma once
// The figures of the finish set-ups and the trainer, built from primitives:
// a rounded low-poly person, a bowling pin, and the trainer with its
// animated body and the ragdoll body that replaces it when knocked away.

#include <cstdint>

#include "engine/core/math.h"

namespace engine {
class GameObject;
}
class Enemy;

namespace Content::Figures {

struct Outfit {
    uint32_t shirt;
    uint32_t trousers;
    uint32_t skin = 0xF4C7A1;
    uint32_t shoes = 0x2E3440;
};

// A person whose hips are at `hips` under `parent`, facing +Z; returns the hips.
engine::GameObject* Person(engine::GameObject& parent, const Outfit& outfit, engine::Vector3 hips);

// A figure the finish pushes: `root` gets the Enemy; its body (a capsule of
// `height` with the given mass) carries the light ragdoll. The model is
// built under the enemy's graphic by `dress`.
Enemy* BuildEnemy(engine::GameObject& root, float mass, float radius, float height,
                  void (*dress)(engine::GameObject& graphic));

// Models for BuildEnemy.
void BoxerModel(engine::GameObject& graphic);
void PinModel(engine::GameObject& graphic);
void JumperModel(engine::GameObject& graphic);

// The "Fitness Man" template's tree.
void BuildTrainer(engine::GameObject& root);

}  // namespace Content::Figures
