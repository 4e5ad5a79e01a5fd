#pragma once
// A figure of a finish set-up: the bag the punch finish sends flying, a pin
// of the bowling finish, or the figure the trampoline finish throws onto a
// landing zone. Its light ragdoll's bodies take the pushes.

#include "engine/core/math.h"
#include "engine/core/object.h"

class RagdollLow;
namespace HC::Core {
class Player;
}

class Enemy : public engine::Component {
  public:
    // Its bodies (rgs) receive the forces.
    RagdollLow* ragdollLow = nullptr;
    // The visual root, spun during the trampoline flight.
    engine::Transform* graphic = nullptr;
    float force = 40.0f;
    // The vertical part of the punch direction.
    float coefY = 2.0f;
    engine::Vector3 direction;
    // Strength lost at the first floor contact of a punch.
    float forceDecrement = 0.0f;
    HC::Core::Player* unit = nullptr;
    // Where the trampoline flight lands.
    engine::Vector3 jumpPoint;
    // The finish target handed over with the flight; kept only.
    engine::Transform* targetTrampoline = nullptr;
    float flyTime = 5.0f;
    // Height of the flight's arc.
    float jumpPower = 40.0f;

    void Start() override;

    // Gets the figure ready to be punched by the runner.
    void GetUnit(float setForce, float GetforceDecrement);
    // Pushes every body along direction (raised by coefY) with force.
    void GetPunch();
    // Knocked over by the runner's bowling run.
    void GetBowling(engine::Vector3 explosionPos);
    // Thrown onto endJump; the level is won a second after it lands.
    void GetTrampoline(engine::Transform* endJump, engine::Transform* GetTarget, float getFlyTime,
                       float getJumpPower, float cameraAnimationTime);
    void TrampolineFly();

  private:
    void SetKinematic(bool kinematic);
    // From the runner to the figure, unit length; zero without a runner.
    engine::Vector3 AwayFromRunner() const;
};
