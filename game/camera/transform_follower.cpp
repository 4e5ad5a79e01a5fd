/*
 * Works out a goal position and goal angles from the current modes, then moves the transform
 * toward them. In normal running LateUpdate does this with smoothing, whose velocities are kept
 * between frames, and applies the axis locks last. A hand-over replaces that with one tween that
 * asks the same goal functions at each step, so a moving target is still met at the end. Position
 * comes before rotation throughout, because a look-at angle depends on where the follower stands.
 */
#include "game/camera/transform_follower.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/tween/tweens.h"

namespace HC::Core {

using engine::Quaternion;
using engine::Vector3;

namespace {
// Axes flagged in `lock` take their value from `current` again.
Vector3 KeepLocked(Vector3 value, Vector3 current, TransformFollower::AxisLock lock) {
    using Lock = TransformFollower::AxisLock;
    // With X and Z locked, value (1, 2, 3) and current (7, 8, 9) give (7, 2, 9).
    if (HasAxis(lock, Lock::X)) value.x = current.x;
    if (HasAxis(lock, Lock::Y)) value.y = current.y;
    if (HasAxis(lock, Lock::Z)) value.z = current.z;
    return value;
}

bool IsNumber(Vector3 v) {
    return !std::isnan(v.x) && !std::isnan(v.y) && !std::isnan(v.z);
}

Vector3 LookAngles(Vector3 from, Vector3 to) {
    return Quaternion::LookRotation(to - from, Vector3::up()).eulerAngles();
}
}  // namespace

void TransformFollower::Awake() {
    // Without a target nothing is snapped at start, even in manual mode.
    if (target) ForceUpdate();
}

void TransformFollower::LateUpdate() {
    // The position has to move first: FollowRotation looks from the place reached in this frame.
    FollowPosition();
    FollowRotation();
}

void TransformFollower::OnDestroy() {
    // Both tweens call back into this object through a captured pointer, so they must end before
    // it does.
    continiousAnimate.Kill();
    shakeTween.Kill();
}

void TransformFollower::SetTarget(engine::Transform* _target, InitialUpdateType updateType) {
    target = _target;
    // The instant form snaps the position only; the rotation catches up through its smoothing in
    // the following frames.
    if (updateType == InitialUpdateType::UpdateInstantly)
        ForceUpdate();
    else
        ContiniousAnimate(0.3f, engine::Ease::Linear, AnimateType::PositionAndRotation, nullptr,
                          false);
}

void TransformFollower::ChangePositionMode(PositionMode mode) {
    // A velocity built up toward the old goal would otherwise push the first smoothed steps in the
    // new mode.
    vel = Vector3::zero();
    shakeVector = Vector3::zero();
    positionMode = mode;
}

void TransformFollower::ChangeRotationMode(RotationMode mode) {
    refEulerX = refEulerY = refEulerZ = 0.0f;
    rotationMode = mode;
}

void TransformFollower::ChangeOffset(float offsetZ) {
    positionOffset.z = offsetZ;
}

// The unsmoothed, unshaken goal of the position channel; false when the mode
// has none (no target, or None).
bool TransformFollower::PositionGoal(Vector3& goal) const {
    // On false, goal is left untouched. StepHandOver and ForceUpdateAnimated rely on this and fill
    // in their fallback beforehand.
    engine::Transform* t = target.get();
    switch (positionMode) {
        case PositionMode::worldMode:
            if (!t) return false;
            goal = t->position() + positionOffset;
            return true;
        case PositionMode::localMode:
            if (!t) return false;
            // The offset turns and scales with the target. For a target at (10, 0, 0) facing +X
            // with unit scale, (0, 0, -5) gives (5, 0, 0), where worldMode gives (10, 0, -5).
            goal = t->TransformPoint(positionOffset);
            return true;
        case PositionMode::manualMode:
            goal = targetPosition;
            return true;
        case PositionMode::None:
            return false;
    }
    return false;
}

// The goal angles of the rotation channel seen from `from`; false when the
// mode has none.
bool TransformFollower::RotationGoal(Vector3 from, Vector3& goal) const {
    // The viewpoint is a parameter so that a hand-over can aim from the place it is heading for.
    // As with the position, goal stays unchanged on false.
    engine::Transform* t = target.get();
    switch (rotationMode) {
        case RotationMode::lookAtMode:
            if (!t) return false;
            goal = LookAngles(from, t->position()) + eulerOffset;
            return true;
        case RotationMode::manualMode:
            goal = targetEulerRotation + eulerOffset;
            return true;
        case RotationMode::inheritMode:
            if (!t) return false;
            goal = t->eulerAngles() + eulerOffset;
            return true;
        case RotationMode::None:
            return false;
    }
    return false;
}

void TransformFollower::ForceUpdate() {
    Vector3 goal;
    // Smoothing, shake and axis locks do not apply here.
    if (PositionGoal(goal)) transform()->SetPosition(goal);
}

void TransformFollower::FollowPosition() {
    if (positionMode == PositionMode::None) return;
    engine::Transform* self = transform();
    const Vector3 current = self->position();
    Vector3 goal;
    if (!PositionGoal(goal)) return;

    Vector3 p;
    // Zero takes the direct branch, which neither reads nor changes vel.
    if (positionSmoothDamp != 0.0f) {
        p = Vector3::SmoothDamp(current, goal, vel, positionSmoothDamp, engine::Time::deltaTime()) +
            shakeVector;
    } else {
        // A hand-set point without smoothing is a fixed place: no shake there.
        p = positionMode == PositionMode::manualMode ? goal : goal + shakeVector;
    }
    // Locks come after smoothing and shake, so neither can move a locked axis.
    p = KeepLocked(p, current, positionLock);
    if (p != current) self->SetPosition(p);
}

void TransformFollower::FollowRotation() {
    if (rotationMode == RotationMode::None) return;
    engine::Transform* self = transform();
    const Vector3 current = self->eulerAngles();
    Vector3 result;
    Vector3 goal;
    if (RotationGoal(self->position(), goal)) {
        const float dt = engine::Time::deltaTime();
        // The angle form takes the short way round: from 350 to 10 degrees it turns by 20 and not
        // back by 340. Each axis keeps its own velocity.
        result.x =
            engine::Mathf::SmoothDampAngle(current.x, goal.x, refEulerX, rotationSmoothDamp, dt);
        result.y =
            engine::Mathf::SmoothDampAngle(current.y, goal.y, refEulerY, rotationSmoothDamp, dt);
        result.z =
            engine::Mathf::SmoothDampAngle(current.z, goal.z, refEulerZ, rotationSmoothDamp, dt);
    }
    // Without a target to copy or look at, the rotation falls back to none.
    result = KeepLocked(result, current, rotationLock);
    // One NaN component drops the whole rotation for this frame, so the transform keeps its last
    // valid angles.
    if (!IsNumber(result)) return;
    if (result != current) self->SetEulerAngles(result);
}

void TransformFollower::ContiniousAnimate(float time, engine::Ease ease, AnimateType animateType,
                                          Callback /*onComplete*/, bool ignoreTimeScale) {
    engine::Transform* self = transform();
    animType_ = animateType;
    // The start pose is fixed once, and each step blends from it instead of from the current pose.
    animStartPosition_ = self->position();
    animStartRotation_ = self->rotation();
    // Clears the goal of an earlier hand-over, which a mode without a goal would otherwise keep
    // using.
    animGoalPosition_ = Vector3::zero();
    animGoalEuler_ = Vector3::zero();
    continiousAnimate.Kill();
    // The tween only carries the eased progress from 0 to 1; StepHandOver turns it into a pose.
    continiousAnimate =
        engine::Tweens::Virtual(0.0f, 1.0f, time, [this](float t) { StepHandOver(t); })
            .SetEase(ease)
            .SetUpdate(ignoreTimeScale)
            .SetTarget(this)
            .OnComplete([this] { SetEnabled(true); });
}

void TransformFollower::StepHandOver(float t) {
    // Modes without a goal keep the last one.
    PositionGoal(animGoalPosition_);
    // Looks from the goal position and not the current one, so the final angle fits the final
    // place.
    RotationGoal(animGoalPosition_, animGoalEuler_);
    engine::Transform* self = transform();
    // The goal is read live: from 0 toward 10, t = 0.5 gives 5, and if the goal has moved to 20 by
    // t = 1 the result is 20. The unclamped blend lets an overshooting ease pass the goal.
    if (animType_ != AnimateType::Rotation)
        self->SetPosition(Vector3::LerpUnclamped(animStartPosition_, animGoalPosition_, t));
    if (animType_ != AnimateType::Position)
        self->SetRotation(
            Quaternion::Lerp(animStartRotation_, Quaternion::Euler(animGoalEuler_), t));
}

void TransformFollower::ForceUpdateAnimated(float time, engine::Ease ease, AnimateType animateType,
                                            Callback onComplete) {
    engine::Transform* self = transform();
    // Sets the fallback before the query: a mode whose target is missing stays in place, while
    // None goes to the origin.
    Vector3 goalPosition = positionMode == PositionMode::None ? Vector3::zero() : self->position();
    PositionGoal(goalPosition);
    Vector3 goalEuler;
    engine::Transform* t = target.get();
    if (rotationMode == RotationMode::lookAtMode) {
        // Aims from where the move will end, so the object faces the target on arrival.
        if (t) goalEuler = LookAngles(goalPosition, t->position());
    } else {
        RotationGoal(goalPosition, goalEuler);
    }
    // Position and rotation run as two separate tweens toward goals computed once, so later target
    // movement is not followed.
    if (animateType != AnimateType::Rotation)
        engine::Tweens::Move(self, goalPosition, time).SetEase(ease);
    if (animateType != AnimateType::Position) {
        engine::Tween rotate = engine::Tweens::Rotate(self, goalEuler, time).SetEase(ease);
        if (onComplete) rotate.OnComplete([fn = std::move(onComplete)] { fn(); });
    }
}

void TransformFollower::Shake(float strength) {
    shakeTween.Kill();
    // The shake tween reads its start value from shakeVector, so what is left of an interrupted
    // shake must be cleared first. Only x and y shake; depth stays still.
    shakeVector = Vector3::zero();
    shakeTween = engine::Tweens::Shake([this] { return shakeVector; },
                                       [this](Vector3 v) { shakeVector = v; }, 0.5f,
                                       Vector3(strength, strength, 0.0f), 10, 90.0f, true)
                     .SetTarget(this);
}

}  // namespace HC::Core
