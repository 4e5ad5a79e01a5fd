#pragma once
// A spring on the track: the first touch launches the runner into a jump and
// plays the spring's animation; it fires once per level.

#include "game/gameplay/interfaces.h"
#include "game/gameplay/player.h"

namespace engine {
class Animator;
}
class Unit;

class SpringJump : public engine::Component, public HC::Core::IInteractable {
  public:
    engine::Animator* anim = nullptr;
    float jumpHeight = 0.0f;
    float jumpTime = 0.0f;
    // Not used: the jump's forward speed comes from the tuning.
    float jumpSpeed = 30.0f;
    Unit* _interactUnit = nullptr;
    bool _isDone = false;

    bool isDone = false;
    bool GetIsDone() const override { return isDone; }
    void SetIsDone(bool done) override { isDone = done; }

    bool Interact(Player* player) override;
    bool Interact(IUnit* iUnit) override;
    void SpringUp(Unit* unit);
};
