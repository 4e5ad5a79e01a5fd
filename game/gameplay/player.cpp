/*
 * Moves a character over the floor with its rigid body, lets it die once, and works out its run
 * progress. Movement and Dead both pass through isActiveAndNotDead, so a dead or stopped character
 * ignores them. AssignPlayer and AssignClosestPlayer write the static user that the rest of the
 * game reads, and OnDestroy clears it when that character goes.
 */
#include "game/gameplay/player.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/spline/spline_controller.h"
#include "game/camera/camera_manager.h"
#include "game/camera/follow_spline.h"
#include "game/core/user.h"
#include "game/effects/ragdoll.h"

using engine::Quaternion;
using engine::Vector3;

namespace HC::Core {

void Player::Initialize(bool /*isPlayer*/) {}

void Player::SetSpeed(float _speed) {
    // maxSpeed has to be set first: at its default of 0 any speed is clamped to 0. The inner max
    // keeps the range valid if maxSpeed is negative.
    currentSpeed = engine::Mathf::Clamp(_speed, 0.0f, std::max(0.0f, maxSpeed));
}

void Player::SetMovementState(MovementState state) {
    movementState = state;
}

void Player::Movement(Vector3 direction) {
    moveDirection = direction;
    if (!isGrounded() || !isActiveAndNotDead(false)) return;
    // With a direction of length 1 and currentSpeed 5 the step is 0.5 units a call. A zero step
    // gives LookRotation no direction to face, so the turn below is skipped for it.
    Vector3 step = direction * currentSpeed / 10.0f;
    if (canMove && rg) rg->MovePosition(rg->position() + step);
    if (canRotate && rg && moveDirection != Vector3::zero() && step != Vector3::zero()) {
        Quaternion look = Quaternion::LookRotation(step);
        rg->MoveRotation(Quaternion::RotateTowards(rg->rotation(), look, 10.0f));
    }
}

bool Player::isGrounded() {
    _isGrounded = engine::Physics::CheckSphere(transform()->position(), 0.1f,
                                               engine::Layers::GetMask({"Floor"}));
    return _isGrounded;
}

void Player::Dead(Vector3 force) {
    if (!isActiveAndNotDead(false)) return;
    // Set before the ragdoll and onDead run, so a second Dead from one of their handlers stops at
    // the guard.
    isDead = true;
    if (ragdoll) ragdoll->EpicRagdoll(this, true, force);
    if (isBot) engine::Destroy(gameObject(), 10.0f);
    onDead();
}

void Player::AssignPlayer(bool enableCamera) {
    user = this;
    TransformFollower* camera =
        CameraManager::instance ? CameraManager::instance->userCamera : nullptr;
    if (!camera) return;
    camera->SetActive(enableCamera);
    camera->SetTarget(transform(), TransformFollower::InitialUpdateType::UpdateInstantly);
    camera->ForceUpdate();
}

bool Player::isActiveAndNotDead(bool condiderGameConditions) {
    if (isDead || movementState == MovementState::stopped) return false;
    if (!condiderGameConditions) return true;
    return User::instance && User::instance->gameIsRunning();
}

void Player::AddHealth(float /*hp*/) {}
void Player::SetDamage(float /*dmg*/) {}

float Player::PlayerProgress() {
    float onSection = 0.0f;
    if (followSpline && followSpline->splineController)
        onSection = followSpline->splineController->distance;
    // With passedWay 30, 10 along the current section and allWay 80 the progress is 0.5; an unset
    // track length gives 0.
    progress = allWay > 0.0f ? (passedWay + onSection) / allWay : 0.0f;
    return progress;
}

void Player::AssignClosestPlayer(Vector3 position) {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) return;
    std::vector<Player*> players = scene->FindObjectsOfType<Player>();
    if (players.empty()) return;
    auto distance = [&](Player* p) {
        return Vector3::Distance(p->transform()->position(), position);
    };
    // The sort is stable, so among equally near characters the one found first becomes the user.
    std::stable_sort(players.begin(), players.end(),
                     [&](Player* a, Player* b) { return distance(a) < distance(b); });
    user = players.front();
    TransformFollower* camera =
        CameraManager::instance ? CameraManager::instance->userCamera : nullptr;
    if (!camera) return;
    camera->SetActive(true);
    camera->targetPosition = user->transform()->position();
    camera->ForceUpdate();
}

void Player::OnDestroy() {
    if (user == this) user = nullptr;
}

}  // namespace HC::Core
