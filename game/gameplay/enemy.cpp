/*
 * Turns a finish's result into pushes on the figure's ragdoll bodies or into a tweened flight. A
 * punch takes two calls in order: GetUnit works out direction and force and frees the bodies, then
 * GetPunch applies them. GetBowling does both in one call with its own fixed force. GetTrampoline
 * stores the flight's values and TrampolineFly plays them, ending in User::Win; a punch or a
 * bowling hit does not end the level here.
 */
#include "game/gameplay/enemy.h"

#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "game/camera/camera_manager.h"
#include "game/core/user.h"
#include "game/effects/ragdoll_low.h"
#include "game/gameplay/player.h"

using engine::Tweens;
using engine::Vector3;

void Enemy::Start() {
    if (!ragdollLow) return;
    for (engine::Rigidbody* body : ragdollLow->rgs) {
        if (!body) continue;
        // Kinematic bodies ignore forces, so the figure holds its pose until SetKinematic(false)
        // lets the pushes work.
        body->SetIsKinematic(true);
        body->SetDrag(0.5f);
    }
}

void Enemy::SetKinematic(bool kinematic) {
    if (!ragdollLow) return;
    for (engine::Rigidbody* body : ragdollLow->rgs)
        if (body) body->SetIsKinematic(kinematic);
}

Vector3 Enemy::AwayFromRunner() const {
    if (!unit) return Vector3::zero();
    return (transform()->position() - unit->transform()->position()).normalized();
}

void Enemy::GetUnit(float setForce, float GetforceDecrement) {
    forceDecrement = GetforceDecrement;
    unit = HC::Core::Player::user;
    // Leaves its parent but keeps its world place, so moving the parent no longer drags the
    // figure.
    transform()->SetParent(nullptr, true);
    direction = AwayFromRunner();
    force = setForce;
    SetKinematic(false);
}

void Enemy::GetPunch() {
    if (ragdollLow) {
        ragdollLow->forceDecrement = forceDecrement;
        ragdollLow->isStartRagdoll = true;
    }
    // Set after the direction was normalized, so the push is longer than force: direction (0, 2,
    // 1) with force 40 gives an impulse of (0, 80, 40).
    direction.y = coefY;
    if (!ragdollLow) return;
    for (engine::Rigidbody* body : ragdollLow->rgs)
        if (body) body->AddForce(direction * force, engine::ForceMode::Impulse);
}

void Enemy::GetBowling(Vector3 /*explosionPos*/) {
    SetKinematic(false);
    unit = HC::Core::Player::user;
    direction = AwayFromRunner();
    force = 70.0f;
    if (!ragdollLow) return;
    // The fixed lift of 0.2 keeps the push low: 70 forward comes with 14 upward.
    const Vector3 impulse = Vector3(direction.x, 0.2f, direction.z) * force;
    for (engine::Rigidbody* body : ragdollLow->rgs)
        if (body) body->AddForce(impulse, engine::ForceMode::Impulse);
}

void Enemy::GetTrampoline(engine::Transform* endJump, engine::Transform* GetTarget,
                          float getFlyTime, float getJumpPower, float cameraAnimationTime) {
    transform()->SetParent(nullptr, true);
    jumpPoint = endJump ? endJump->position() : transform()->position();
    flyTime = getFlyTime;
    jumpPower = getJumpPower;
    targetTrampoline = GetTarget;
    if (CameraManager* rig = CameraManager::instance)
        rig->GetTrampolineTarget(this, cameraAnimationTime);
    TrampolineFly();
}

void Enemy::TrampolineFly() {
    if (ragdollLow) ragdollLow->EnableRagdoll();
    // The camera pulls back and tilts down while the figure is in the air.
    const float cameraTime = flyTime - 0.5f;
    // The camera move starts 0.5 seconds in and ends with the landing: a flight of 5 seconds
    // leaves it 4.5.
    Tweens::DelayedCall(0.5f, [cameraTime] {
        CameraManager* rig = CameraManager::instance;
        if (!rig || !rig->userCamera) return;
        const Vector3 e = rig->userCamera->eulerOffset;
        const Vector3 p = rig->userCamera->positionOffset;
        rig->CameraAnimatedRotation(Vector3(e.x * 4.0f, e.y, e.z), cameraTime, 0.0f);
        rig->CameraAnimatedPosition(Vector3(p.x, p.y * 4.0f, p.z), cameraTime);
    }).SetTarget(this);
    if (graphic)
        Tweens::LocalRotate(graphic, Vector3(-180.0f, 0.0f, -180.0f), 2.0f,
                            engine::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Incremental);
    engine::Ref<Enemy> self(this);
    Tweens::Jump(transform(), jumpPoint, jumpPower, 1, flyTime)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            Enemy* e = self.get();
            if (!e) return;
            if (e->graphic) Tweens::Kill(e->graphic);
            if (e->ragdollLow) e->ragdollLow->AddForceRagdoll(Vector3::down(), 50.0f);
            // Holds nothing of the figure, so the win does not depend on the figure still being
            // there.
            Tweens::DelayedCall(1.0f, [] {
                if (HC::Core::User::instance) HC::Core::User::instance->Win();
            });
        });
}
