#pragma once
// A trainer on the track. It notices the runner, runs at it and either kicks
// it down (a runner lighter than the trainer's calories) or is bowled over
// and flies off as a ragdoll, breaking the walls it hits. A trainer the
// runner passed turns back and walks off.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/gameplay/interfaces.h"

namespace engine {
class Animator;
class Collider;
class SkinnedMeshRenderer;
}  // namespace engine
class RagdollLow;
class Unit;

class FitnessMan : public engine::Component, public IUnit {
  public:
    // Triggers "_emptyRun" and "_kick".
    engine::Animator* anim = nullptr;
    // Channel 0 goes to 100 when the trainer is knocked away.
    engine::SkinnedMeshRenderer* skinnedMesh = nullptr;
    // What the runner meets (the trainers' layer); shifted forward to reach a
    // lighter runner.
    engine::Collider* myColl = nullptr;
    RagdollLow* ragdollLow = nullptr;
    // The runner, once noticed.
    Unit* unit = nullptr;
    engine::Transform* explisionPos = nullptr;
    bool isFound = false;
    bool isPunch = false;
    // Keeps facing the runner while kicking.
    bool isLookToUnit = false;
    // The runner got past.
    bool isSkip = false;
    bool isFinish = false;
    // Frozen by a runner that beats it.
    bool isStop = false;
    // Knocked away: it breaks the walls it touches.
    bool _isDead = false;
    // Units per second.
    float curentSpeed = 4.0f;
    // Its strength, and what it takes from a runner that beats it.
    float calories = 0.0f;
    // A walking-off trainer is removed beyond this distance from the runner.
    float activeDistance = 25.0f;
    // Closer than this the runner counts as past.
    float skipDistance = 1.5f;
    engine::Vector3 startRotation;
    // Forward shift of myColl when a lighter runner is within 3 units.
    float detectedPosition = 1.0f;
    // Seconds from the kick to the runner's death.
    float delayUnitDead = 0.35f;

    // Distances the trainer notices the runner at and reaches for it.
    static constexpr float kNoticeRadius = 25.0f;
    static constexpr float kReachRadius = 3.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void CheckUnit();
    void RunToUnit();
    void LookToUnit();
    void Skip();
    // The outcome of meeting the runner; isPunchUnit: the runner is lighter.
    void GetPunch(float punchForce, bool isPunchUnit);
    // Where the ragdoll's body is.
    engine::Vector3 GetPosition() override;

  private:
    // After it was knocked away: the first intact wall within reach breaks.
    void BreakWalls();
    // The noticed runner, or the player's runner when none was noticed yet.
    Unit* Runner() const;
};
