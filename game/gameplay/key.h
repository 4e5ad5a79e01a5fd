#pragma once
// A key on the track: spins, bobs and glints until the runner touches it,
// then counts one more key for this run and disappears.

#include "game/gameplay/interfaces.h"
#include "game/gameplay/player.h"

namespace engine {
class ParticleSystem;
}

class Key : public engine::Component, public HC::Core::IInteractable {
  public:
    // Left behind and played at the pickup.
    engine::ParticleSystem* pickupSfx = nullptr;
    // The glow that pulses.
    engine::Transform* keySfx = nullptr;

    void Start() override;
    void OnDestroy() override;

    bool isDone = false;
    bool GetIsDone() const override { return isDone; }
    void SetIsDone(bool done) override { isDone = done; }

    bool Interact(Player* player) override;
    bool Interact(IUnit* iUnit) override;
};
