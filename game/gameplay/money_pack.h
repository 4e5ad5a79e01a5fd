#pragma once
// A stack of money bundles on the track. The runner passes through it; the
// burst (DropMoney) throws the bundles apart, which no level does yet.

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "game/gameplay/interfaces.h"
#include "game/gameplay/player.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
}  // namespace engine

class MoneyPack : public engine::Component, public HC::Core::IInteractable {
  public:
    std::vector<engine::Rigidbody*> rg;
    engine::GameObject* graphic = nullptr;
    // The burst effect, copied where the stack stands.
    engine::ParticleSystem* fx = nullptr;
    float scaleValue = 0.9f;
    float scaleDuration = 0.1f;
    bool _isDone = false;

    void Start() override;

    void SetStateRg(bool state);
    bool isDone = false;
    bool GetIsDone() const override { return isDone; }
    void SetIsDone(bool done) override { isDone = done; }

    bool Interact(Player* player) override;
    bool Interact(IUnit* iUnit) override;
    void DropMoney(engine::Vector3 forcePosition);
    void FXMoney(float scale);
    void Scale(float value, float duration, std::function<void()> callback);
};
