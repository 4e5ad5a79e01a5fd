#pragma once
// The character base: what every runner and figure on the track shares. Its
// parts (body, collider, animator, model, ragdoll, head bar, skinned meshes),
// the flags the gameplay sets and tests, movement and health, and the
// distance bookkeeping from which run progress is computed. Player::user is
// the player's own character, the one every part of the game reaches.

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/gameplay/body_type.h"
#include "game/gameplay/interfaces.h"

namespace engine {
class Animator;
class CapsuleCollider;
class Rigidbody;
class SkinnedMeshRenderer;
}  // namespace engine

class ProgressBar;
class FollowSpline;

namespace HC::Core {

class Ragdoll;

class Player : public engine::Component, public IMoveable, public IDamagable {
  public:
    using BodyType = ::BodyType;
    using MovementState = HC::Core::MovementState;

    // The character the player controls.
    static inline Player* user = nullptr;

    engine::Rigidbody* rg = nullptr;
    // Its transform is scaled per weight level.
    engine::CapsuleCollider* collider = nullptr;
    engine::Animator* anim = nullptr;
    // Root of the visual model: turned, scaled and tilted by the gameplay.
    engine::Transform* graphic = nullptr;
    Ragdoll* ragdoll = nullptr;
    IAIBehaviour* AIBehaviour = nullptr;
    ProgressBar* progressBar = nullptr;
    // The model's meshes whose blend shapes carry the fatness.
    std::vector<engine::SkinnedMeshRenderer*> skinneds;
    bool isBot = false;
    std::string nickname;
    BodyType bodyType = BodyType::VerySkinny;
    bool isFalled = false;
    bool isRailing = false;
    bool isBalancing = false;
    bool isJumped = false;
    bool isFinished = false;
    // Degrees: the largest steering yaw of the model.
    float rotationLimit = 30.0f;
    // Degrees: the largest tilt on a single rail before falling off.
    float balanceRotationLimit = 30.0f;
    float currentCalories = 0.0f;
    // The length of the whole track, summed by the track manager at start.
    float allWay = 0.0f;
    // The length of the sections already finished.
    float passedWay = 0.0f;
    float progress = 0.0f;
    bool canMove = true;
    bool canRotate = true;
    engine::Vector3 moveDirection;
    MovementState movementState = MovementState::idle;
    float currentSpeed = 0.0f;
    float maxSpeed = 0.0f;
    bool _isGrounded = false;
    bool isDead = false;
    float currentHealth = 0.0f;
    float maximumHealth = 0.0f;
    // Raised once, when the character dies.
    engine::Event<> onDead;
    FollowSpline* followSpline = nullptr;
    // Raised when the final move of the finish ends.
    engine::Event<> onFinish;

    // IMoveable and IDamagable properties.
    MovementState GetMovementState() const override { return movementState; }
    void SetMovementStateValue(MovementState state) override { movementState = state; }
    float GetCurrentSpeed() const override { return currentSpeed; }
    void SetCurrentSpeed(float speed) override { currentSpeed = speed; }
    float GetMaxSpeed() const override { return maxSpeed; }
    void SetMaxSpeed(float speed) override { maxSpeed = speed; }
    bool GetIsDead() const override { return isDead; }
    void SetIsDead(bool dead) override { isDead = dead; }
    float GetCurrentHealth() const override { return currentHealth; }
    void SetCurrentHealth(float hp) override { currentHealth = hp; }
    float GetMaximumHealth() const override { return maximumHealth; }
    void SetMaximumHealth(float hp) override { maximumHealth = hp; }

    virtual void Initialize(bool isPlayer);
    // Clamped to 0..maxSpeed.
    void SetSpeed(float _speed) override;
    void SetMovementState(MovementState state) override;
    // Free movement by a direction, only on the ground.
    void Movement(engine::Vector3 direction) override;
    // Anything of the "Floor" layer within 0.1 of the character's position.
    bool isGrounded() override;
    // Once: marks the character dead, throws the ragdoll, raises onDead.
    void Dead(engine::Vector3 force) override;
    // Makes this character the user and points the camera follower at it.
    virtual void AssignPlayer(bool enableCamera);
    // Alive and not stopped; with condiderGameConditions also a running game.
    virtual bool isActiveAndNotDead(bool condiderGameConditions);
    void AddHealth(float hp) override;
    void SetDamage(float dmg) override;
    // (passedWay + distance on the current section) / allWay; kept in progress.
    virtual float PlayerProgress();
    // Makes the Player nearest to a point the user.
    static void AssignClosestPlayer(engine::Vector3 position);

    void OnDestroy() override;
};

}  // namespace HC::Core

using HC::Core::Player;
