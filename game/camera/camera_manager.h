#pragma once
// The scene's camera controller. The camera hangs on a TransformFollower
// (userCamera) in hand-set-position mode, and every frame the manager tells
// it where to be: during the run a point on the track's centre line at the
// runner's distance, offset in the track's own frame, so the camera follows
// the curves but not the steering; at the finish the runner itself; during
// the trampoline flight the thrown figure.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/camera/transform_follower.h"

namespace engine {
class Camera;
}
class Enemy;

namespace HC::Core {

struct CameraPreset {
    enum class PresetType { Right = 0, Forward = 1, Forward2 = 2 };
    PresetType presetType = PresetType::Forward;
    engine::Vector3 positionOffset;
    engine::Vector3 eulerOffset;
};

class CameraManager : public engine::Component {
  public:
    static inline CameraManager* instance = nullptr;

    TransformFollower* userCamera = nullptr;
    engine::Camera* uiCamera = nullptr;
    // The world camera; the touch input converts pointer positions with it.
    engine::Camera* mainCamera = nullptr;
    // False: follow the track's centre line; true: follow `target`.
    bool isPlayerFollow = false;
    // The follower's offset at start, kept for reference.
    engine::Vector3 offsetStart;
    // The last base point, without the shake and the figure switch.
    engine::Vector3 pos;
    TransformRef target;
    Enemy* enemyFollow = nullptr;
    bool isEnemyFollow = false;
    std::vector<CameraPreset> cameraPresets;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void TargetFollow();
    // Hands the camera over to an object (the finish).
    void ChangeTarget(engine::Transform* getTarget, engine::Vector3 positionOffset,
                      engine::Vector3 eulerOffset, float time);
    // Back to the track's centre line.
    void DefaultSettings(float time);
    // Follows the figure thrown by the trampoline finish.
    void GetTrampolineTarget(Enemy* enemy, float cameraAnimationTime);
    void CameraAnimatedPosition(engine::Vector3 animationPos, float time);
    void CameraAnimatedRotation(engine::Vector3 animationRot, float time, float delay);
    void SelectCameraPreset(CameraPreset::PresetType presetType);

  private:
    // Notices a figure destroyed mid-flight.
    engine::Ref<Enemy> figure_;
};

}  // namespace HC::Core

// The rest of the game reaches the manager by its plain name.
using HC::Core::CameraManager;
