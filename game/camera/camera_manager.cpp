/*
 * Computes a world point in every Update and stores it as the follower's targetPosition, which the
 * follower uses in its own LateUpdate. Two flags choose the point: a live thrown figure wins over
 * the followed object, and the track's centre line is the fallback. Switching subject disables the
 * follower and starts its hand-over tween, which reads the point while Update keeps refreshing it
 * and enables the follower again at the end. Offsets are changed on the follower itself, so
 * presets and offset tweens take effect through the same path.
 */
#include "game/camera/camera_manager.h"

#include "engine/tween/tweens.h"
#include "game/camera/follow_spline.h"
#include "game/gameplay/enemy.h"
#include "game/gameplay/player.h"

namespace HC::Core {

using engine::Vector3;

namespace {
// The camera offset turned into the track's frame at the runner's distance,
// and the centre-line point there plus that offset. False while the runner
// has no spline follower to ask.
bool TrackFrame(Player& player, Vector3 offset, Vector3& inTrackFrame, Vector3& onCentreLine) {
    FollowSpline* f = player.followSpline;
    if (!f) return false;
    inTrackFrame = f->GetOffSet(offset);
    onCentreLine = f->GetPositionOnSpline(offset);
    return true;
}
}  // namespace

void CameraManager::Awake() {
    instance = this;
}

void CameraManager::Start() {
    if (userCamera) offsetStart = userCamera->positionOffset;
}

void CameraManager::Update() {
    TargetFollow();
}

void CameraManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CameraManager::TargetFollow() {
    Player* player = Player::user;
    if (!player || !userCamera) return;
    // Read anew each frame, so a running offset tween or a new preset shows in the next point.
    const Vector3 o = userCamera->positionOffset;
    Vector3 offset, onCentreLine;
    if (!TrackFrame(*player, o, offset, onCentreLine)) return;
    engine::Transform* followed = target.get();
    // A destroyed target reads as null here, and the camera drops back to the centre line even
    // with isPlayerFollow set.
    const Vector3 base = isPlayerFollow && followed ? followed->position() + offset : onCentreLine;
    pos = base;
    Enemy* figure = figure_.get();
    // Once the figure is destroyed the weak reference is null and the goal returns to the base
    // point.
    const Vector3 goal = isEnemyFollow && figure ? figure->transform()->position() + offset : base;
    // A follower in manual mode without smoothing adds no shake of its own, so the shake travels
    // inside the point.
    userCamera->targetPosition = goal + userCamera->shakeVector;
}

void CameraManager::ChangeTarget(engine::Transform* getTarget, Vector3 positionOffset,
                                 Vector3 eulerOffset, float time) {
    if (!userCamera) return;
    // With the follower off, its LateUpdate no longer moves the transform and the hand-over tween
    // is the only writer.
    userCamera->SetEnabled(false);
    isPlayerFollow = true;
    target = getTarget;
    userCamera->positionSmoothDamp = 0.05f;
    // A zero vector means "keep the current offset", here and for the angles below.
    if (positionOffset != Vector3::zero()) userCamera->positionOffset = positionOffset;
    if (eulerOffset != Vector3::zero()) userCamera->eulerOffset = eulerOffset;
    // Gives the hand-over a goal near the new object until the next TargetFollow writes the full
    // point with the offset.
    if (getTarget) userCamera->targetPosition = getTarget->position();
    userCamera->ContiniousAnimate(time, engine::Ease::Linear,
                                  TransformFollower::AnimateType::PositionAndRotation, nullptr,
                                  false);
}

void CameraManager::DefaultSettings(float time) {
    isPlayerFollow = false;
    if (!userCamera) return;
    userCamera->SetEnabled(false);
    userCamera->ContiniousAnimate(time, engine::Ease::Linear,
                                  TransformFollower::AnimateType::PositionAndRotation, nullptr,
                                  false);
}

void CameraManager::GetTrampolineTarget(Enemy* enemy, float cameraAnimationTime) {
    enemyFollow = enemy;
    // The raw pointer above is only stored; TargetFollow reads this weak reference.
    figure_ = enemy;
    isEnemyFollow = true;
    if (!userCamera) return;
    if (enemy) userCamera->targetPosition = enemy->transform()->position();
    const Vector3 o = userCamera->positionOffset;
    // Keeps the sideways part and fixes height and distance: (2, 6, -8) becomes (2, 4, -13), 13
    // units behind along the track.
    userCamera->positionOffset = Vector3(o.x, 4.0f, -13.0f);
    const Vector3 e = userCamera->eulerOffset;
    userCamera->eulerOffset = Vector3(12.5f, e.y, e.z);
    userCamera->SetEnabled(false);
    userCamera->ContiniousAnimate(cameraAnimationTime, engine::Ease::Linear,
                                  TransformFollower::AnimateType::PositionAndRotation, nullptr,
                                  false);
}

void CameraManager::CameraAnimatedPosition(Vector3 animationPos, float time) {
    if (!userCamera) return;
    TransformFollower* follower = userCamera;
    // Tweens the offset and not the transform, so the camera keeps following while its framing
    // changes.
    engine::Tweens::To<Vector3>([follower] { return follower->positionOffset; },
                                [follower](Vector3 v) { follower->positionOffset = v; },
                                animationPos, time)
        .SetEase(engine::Ease::Linear)
        .SetTarget(follower);
}

void CameraManager::CameraAnimatedRotation(Vector3 animationRot, float time, float delay) {
    if (!userCamera) return;
    TransformFollower* follower = userCamera;
    engine::Tweens::To<Vector3>([follower] { return follower->eulerOffset; },
                                [follower](Vector3 v) { follower->eulerOffset = v; }, animationRot,
                                time)
        .SetEase(engine::Ease::Linear)
        .SetDelay(delay)
        .SetTarget(follower);
}

void CameraManager::SelectCameraPreset(CameraPreset::PresetType presetType) {
    if (!userCamera) return;
    for (const CameraPreset& preset : cameraPresets) {
        // The loop runs on after a match, so the last of several presets with one type wins. A
        // type that is not listed changes nothing.
        if (preset.presetType != presetType) continue;
        userCamera->positionOffset = preset.positionOffset;
        userCamera->eulerOffset = preset.eulerOffset;
    }
}

}  // namespace HC::Core
