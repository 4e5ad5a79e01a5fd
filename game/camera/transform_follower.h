#pragma once
// Makes its own transform follow a target: the position in world space with
// an offset, in the target's local space, or toward a point set by hand; the
// rotation copied, set by hand or looking at the target. Each channel is
// smoothed or immediate, with per-axis locks, a shake added on top of the
// position and animated hand-overs between targets. The camera rig is one.

#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace HC::Core {

// A transform held weakly: it reads as null once its object is destroyed, so
// a follower whose target went away stays where it is instead of crashing.
class TransformRef {
  public:
    TransformRef() = default;
    TransformRef(engine::Transform* t) : object_(t ? t->gameObject() : nullptr) {}
    engine::Transform* get() const {
        engine::GameObject* go = object_.get();
        return go ? &go->transform() : nullptr;
    }
    operator engine::Transform*() const { return get(); }
    engine::Transform* operator->() const { return get(); }

  private:
    engine::Ref<engine::GameObject> object_;
};

class TransformFollower : public engine::Component {
  public:
    enum class PositionMode { worldMode = 0, localMode = 1, manualMode = 2, None = 3 };
    enum class RotationMode { inheritMode = 0, manualMode = 1, lookAtMode = 2, None = 3 };
    // A set flag leaves that axis unchanged.
    enum class AxisLock : int { None = 0, X = 1, Y = 2, Z = 4 };
    enum class AnimateType { PositionAndRotation = 0, Position = 1, Rotation = 2 };
    enum class InitialUpdateType { UpdateInstantly = 0, UpdateSmoothly = 1 };
    using Callback = std::function<void()>;

    PositionMode positionMode = PositionMode::worldMode;
    RotationMode rotationMode = RotationMode::inheritMode;
    AxisLock positionLock = AxisLock::None;
    AxisLock rotationLock = AxisLock::None;
    // World units in worldMode, the target's local space in localMode.
    engine::Vector3 positionOffset;
    engine::Vector3 eulerOffset;
    engine::Vector3 targetPosition;
    engine::Vector3 targetEulerRotation;
    // Seconds; 0 places the position at once.
    float positionSmoothDamp = 0.1f;
    float rotationSmoothDamp = 0.1f;
    TransformRef target;
    engine::Vector3 vel;
    // Added to the position after the smoothing, so a shake shows at once.
    engine::Vector3 shakeVector;
    engine::Tween continiousAnimate;
    float refEulerX = 0.0f, refEulerY = 0.0f, refEulerZ = 0.0f;
    engine::Tween shakeTween;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void SetTarget(engine::Transform* _target, InitialUpdateType updateType);
    void ChangePositionMode(PositionMode mode);
    void ChangeRotationMode(RotationMode mode);
    void ChangeOffset(float offsetZ);
    // Snaps the position (not the rotation) to its goal.
    void ForceUpdate();
    // Tweens to a goal fixed now; onComplete runs when the rotation ends.
    void ForceUpdateAnimated(float time, engine::Ease ease, AnimateType animateType,
                             Callback onComplete);
    // Hands over toward the live goal, with the frame-by-frame following off;
    // the end switches the follower back on.
    void ContiniousAnimate(float time, engine::Ease ease, AnimateType animateType,
                           Callback onComplete, bool ignoreTimeScale);
    void Shake(float strength);

    void FollowPosition();
    void FollowRotation();

    // The game used to switch the whole camera object; enabling the follower
    // is what brings the camera back.
    void SetActive(bool active) { SetEnabled(active); }

  private:
    bool PositionGoal(engine::Vector3& goal) const;
    bool RotationGoal(engine::Vector3 from, engine::Vector3& goal) const;
    void StepHandOver(float t);

    // The running hand-over: where it started and the goal it last computed.
    AnimateType animType_ = AnimateType::PositionAndRotation;
    engine::Vector3 animStartPosition_;
    engine::Quaternion animStartRotation_;
    engine::Vector3 animGoalPosition_;
    engine::Vector3 animGoalEuler_;
};

constexpr TransformFollower::AxisLock operator|(TransformFollower::AxisLock a,
                                                TransformFollower::AxisLock b) {
    return static_cast<TransformFollower::AxisLock>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasAxis(TransformFollower::AxisLock set, TransformFollower::AxisLock axis) {
    return (static_cast<int>(set) & static_cast<int>(axis)) != 0;
}

}  // namespace HC::Core
