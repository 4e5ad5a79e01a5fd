#pragma once
// The small contracts the gameplay subsystem shares: things that move, take
// damage, react to a touch, stand somewhere, think on their own, or are a
// skin of the shop.

#include <any>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace HC::Core {

class Player;

struct MoveableStates {
    enum class MovementState : int { idle = 0, running = 1, stopped = 2 };
};
using MovementState = MoveableStates::MovementState;

// Properties are accessor pairs: Get... and Set....
class IMoveable {
  public:
    virtual ~IMoveable() = default;
    virtual MovementState GetMovementState() const = 0;
    virtual void SetMovementStateValue(MovementState state) = 0;
    virtual float GetCurrentSpeed() const = 0;
    virtual void SetCurrentSpeed(float speed) = 0;
    virtual float GetMaxSpeed() const = 0;
    virtual void SetMaxSpeed(float speed) = 0;
    virtual void SetSpeed(float speed) = 0;
    virtual void SetMovementState(MovementState movementState) = 0;
    virtual void Movement(engine::Vector3 moveDirection) = 0;
    virtual bool isGrounded() = 0;
};

class IDamagable {
  public:
    virtual ~IDamagable() = default;
    virtual bool GetIsDead() const = 0;
    virtual void SetIsDead(bool dead) = 0;
    virtual float GetCurrentHealth() const = 0;
    virtual void SetCurrentHealth(float hp) = 0;
    virtual float GetMaximumHealth() const = 0;
    virtual void SetMaximumHealth(float hp) = 0;
    virtual void Dead(engine::Vector3 force) = 0;
    virtual void AddHealth(float hp) = 0;
    virtual void SetDamage(float dmg) = 0;
};

}  // namespace HC::Core

// Something that can say where it is: the runner, a trainer.
class IUnit {
  public:
    virtual ~IUnit() = default;
    virtual engine::Vector3 GetPosition() = 0;
};

namespace HC::Core {

// A track object that reacts when a character touches it.
class IInteractable {
  public:
    virtual ~IInteractable() = default;
    virtual bool GetIsDone() const = 0;
    virtual void SetIsDone(bool done) = 0;
    // True when the object reacted.
    virtual bool Interact(Player* player) = 0;
    virtual bool Interact(IUnit* iUnit) = 0;
};

class IAIBehaviour {
  public:
    virtual ~IAIBehaviour() = default;
    virtual void InitializeAI() = 0;
};

// A skin of the shop or a tool skin. Templates are named, so a template is its name.
class ISkin {
  public:
    virtual ~ISkin() = default;
    virtual void UnlockSkin(bool unlock) = 0;
    virtual std::string GetName() = 0;
    virtual std::shared_ptr<engine::Sprite> GetIcon() = 0;
    virtual engine::GameObject* InstantiatePreview(const std::string& type) = 0;
    virtual engine::GameObject* GetPreview() = 0;
    virtual std::string GetTemplate() = 0;
    template <typename T>
    T GetAdditionalData(int dataIndex) {
        std::any value = GetAdditionalDataValue(dataIndex);
        if (const T* typed = std::any_cast<T>(&value)) return *typed;
        return T{};
    }

  protected:
    // What GetAdditionalData reads; an empty value gives T's default.
    virtual std::any GetAdditionalDataValue(int dataIndex) = 0;
};

}  // namespace HC::Core

using HC::Core::IInteractable;
