/*
 * Drives a trainer through its meeting with the runner, one Update at a time. CheckUnit notices
 * the runner and fills isFound and unit, RunToUnit then closes in until the runner is within
 * skipDistance and sets isSkip, and from there Skip walks the trainer off and removes it. GetPunch
 * interrupts this from outside: isPunch stops both movements, and the trainer either kicks or
 * becomes a ragdoll. With _isDead set, Update also breaks walls around the flying body.
 */
#include "game/gameplay/fitness_man.h"

#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/tween/tweens.h"
#include "game/camera/camera_manager.h"
#include "game/core/settings.h"
#include "game/effects/ragdoll_low.h"
#include "game/gameplay/finish_hooks.h"
#include "game/gameplay/game_layers.h"
#include "game/gameplay/unit.h"
#include "game/gameplay/wall.h"

using engine::Vector3;

namespace {
uint32_t PlayerMask() {
    return engine::Layers::GetMask({"Player"});
}

// Takes the first collider with a Unit above it, in the order of the query, which need not be the
// nearest.
Unit* FirstRunnerWithin(Vector3 center, float radius) {
    for (engine::Collider* c : engine::Physics::OverlapSphere(center, radius, PlayerMask()))
        if (Unit* u = c->GetComponentInParent<Unit>()) return u;
    return nullptr;
}

bool AnyRunnerWithin(Vector3 center, float radius) {
    return !engine::Physics::OverlapSphere(center, radius, PlayerMask()).empty();
}

void ShakeCamera() {
    if (CameraManager* rig = CameraManager::instance)
        if (rig->userCamera) rig->userCamera->Shake(0.2f);
}
}  // namespace

void FitnessMan::Awake() {
    InstallFinishHooks();
}

void FitnessMan::Start() {
    if (const HC::Core::Settings* s = HC::Core::Settings::GetSettings())
        calories = s->fitnessManCalories;
    // Skip turns the trainer back to this yaw when the runner has passed.
    startRotation = transform()->localEulerAngles();
}

void FitnessMan::Update() {
    if (_isDead) BreakWalls();
    // CheckUnit goes first, so a trainer that has just noticed the runner starts running in the
    // same frame.
    CheckUnit();
    RunToUnit();
    LookToUnit();
    Skip();
}

Unit* FitnessMan::Runner() const {
    if (unit) return unit;
    // Covers a trainer that is hit before it has noticed anyone.
    return HC::Core::Player::user ? HC::Core::Player::user->GetComponent<Unit>() : nullptr;
}

void FitnessMan::BreakWalls() {
    if (!Wall::AnyStanding()) return;
    // Only a wall's own colliders (its trigger and its bricks) lead to a Wall:
    // asking for their layers alone spares testing the track's meshes.
    for (engine::Collider* c :
         engine::Physics::OverlapSphere(GetPosition(), 3.0f, GameLayers::WallParts)) {
        Wall* wall = c->GetComponentInParent<Wall>();
        // Walls that do not react are passed over; the first that does ends the search, so at most
        // one breaks per call.
        if (wall && wall->Interact(static_cast<IUnit*>(this))) return;
    }
}

void FitnessMan::CheckUnit() {
    const Vector3 here = transform()->position();
    if (!isFound) {
        if (!AnyRunnerWithin(here, kNoticeRadius)) return;
        isFound = true;
        unit = FirstRunnerWithin(here, kNoticeRadius);
        if (anim) anim->SetTrigger("_emptyRun");
        return;
    }
    if (isPunch || !myColl || !AnyRunnerWithin(here, kReachRadius)) return;
    const Unit* runner = Runner();
    // Equal calories do not count as lighter: against a trainer of 50, a runner of 49 has the
    // collider moved forward to meet it, while one of 50 has it put back at the origin.
    const bool lighter = runner && runner->currentCalories < calories;
    myColl->transform()->SetLocalPosition(lighter ? Vector3(0, 0, detectedPosition)
                                                  : Vector3::zero());
}

void FitnessMan::RunToUnit() {
    if (!isFound || isStop || isPunch || isSkip || !unit) return;
    Vector3 d = unit->transform()->position() - transform()->position();
    // Measured before the height is dropped, so a runner high above is not yet past.
    if (d.magnitude() < skipDistance) {
        isSkip = true;
        return;
    }
    d.y = 0.0f;
    const Vector3 here = transform()->position();
    // The target is one unit ahead and the step is speed times frame time: 4 units per second over
    // 0.02 s moves 0.08 units.
    transform()->SetPosition(
        Vector3::MoveTowards(here, here + d.normalized(), curentSpeed * engine::Time::deltaTime()));
}

void FitnessMan::LookToUnit() {
    // A passed trainer stops facing the runner, or this would work against the turn in Skip; a
    // kick in progress still faces it.
    if (!isFound || !unit || (isSkip && !isLookToUnit)) return;
    const Vector3 toRunner = unit->transform()->position() - transform()->position();
    // A zero vector gives no direction to look in.
    if (toRunner.magnitude() < 1e-5f) return;
    const engine::Quaternion look = engine::Quaternion::LookRotation(toRunner, Vector3::up());
    transform()->SetRotation(
        engine::Quaternion::RotateTowards(transform()->rotation(), look, 10.0f));
    // Keeps only the yaw, so the trainer stays upright when the runner is higher or lower.
    transform()->SetLocalEulerAngles(Vector3(0.0f, transform()->localEulerAngles().y, 0.0f));
}

void FitnessMan::Skip() {
    if (!isSkip || isStop || isPunch) return;
    // Each frame covers a tenth of the angle left: 90 degrees become 81, then 72.9.
    const float yaw =
        engine::Mathf::LerpAngle(transform()->localEulerAngles().y, startRotation.y, 0.1f);
    transform()->SetLocalEulerAngles(Vector3(0.0f, yaw, 0.0f));
    Vector3 forward = transform()->forward();
    forward.y = 0.0f;
    transform()->SetPosition(transform()->position() + forward.normalized() * 0.2f);
    if (unit &&
        Vector3::Distance(unit->transform()->position(), transform()->position()) > activeDistance)
        engine::Destroy(gameObject());
}

void FitnessMan::GetPunch(float punchForce, bool isPunchUnit) {
    if (myColl) myColl->SetEnabled(false);
    Unit* runner = Runner();
    Vector3 dir = transform()->position() -
                  (runner ? runner->transform()->position() : transform()->position());
    // Only the first meeting has an outcome.
    if (isPunch) return;
    isPunch = true;
    if (isPunchUnit) {
        isLookToUnit = true;
        if (anim) anim->SetTrigger("_kick");
        // Either side may be destroyed during the delay, so both are held by Ref and checked when
        // it ends.
        engine::Ref<FitnessMan> self(this);
        engine::Ref<Unit> victim(runner);
        // dir points from the runner to the trainer; negated, it throws the runner back.
        const Vector3 push = -dir.normalized() * 3.0f;
        engine::Tweens::DelayedCall(delayUnitDead, [self, victim, push] {
            ShakeCamera();
            if (Unit* u = victim.get()) u->Dead(push);
            if (FitnessMan* f = self.get()) f->isLookToUnit = false;
        });
        return;
    }
    ShakeCamera();
    // A running animator would keep posing the bones against the ragdoll.
    if (anim) anim->SetEnabled(false);
    if (skinnedMesh) skinnedMesh->SetBlendShapeWeight(0, 100.0f);
    if (ragdollLow) {
        ragdollLow->EnableRagdoll();
        dir.y = 0.0f;
        ragdollLow->AddForceRagdoll(dir.normalized(), punchForce);
    }
    engine::Destroy(gameObject(), 7.0f);
    _isDead = true;
}

Vector3 FitnessMan::GetPosition() {
    // The ragdoll's bodies fly while the root stays behind, so the wall search has to follow the
    // first body.
    if (ragdollLow && !ragdollLow->rgs.empty() && ragdollLow->rgs.front())
        return ragdollLow->rgs.front()->transform()->position();
    return transform()->position();
}
