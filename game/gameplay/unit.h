#pragma once
// The runner the player controls. The spline follower carries it forward;
// the runner turns drags into a sideways offset and a lean of its model, runs
// the movement modes (jump, double rail, single-rail balance, fall, the final
// move onto the finish), dispatches its contacts to the track objects, and
// carries the calories that make its weight: level, body type, collider,
// scale, blend shapes, mass and head bar.

#include <optional>
#include <vector>

#include "engine/core/routine.h"
#include "engine/tween/curve.h"
#include "engine/tween/tween.h"
#include "game/gameplay/player.h"
#include "game/gameplay/weight_level.h"

namespace engine {
class Collider;
class Spline;
struct SplineMoveEvent;
}  // namespace engine

class Food;
class Obstacle;
class FitnessMan;
class RagdollLow;

class Unit : public Player, public IUnit {
  public:
    using WeightLevel = ::WeightLevel;
    // Game seconds after a revive: the screen has just gone black.
    static constexpr float kGetUpAfterRevive = 0.5f;

    // Weight.
    float maxScale = 1.0f;
    float blendShapeTime = 0.1f;
    engine::AnimationCurve shapeBounce;
    // Calories as a fraction of the most a runner can hold.
    float totalFatPercent = 0.0f;
    std::vector<WeightLevel> weightLevels;
    int currentLevel = 0;
    engine::RoutineHandle loseWeightSequence;
    std::optional<engine::Tween> fatRunBlend;
    float valueFatRunBlend = 0.0f;
    float valueBlend = 0.0f;
    engine::Tween bounceBlendShapeTween;

    // Movement.
    RagdollLow* ragdollLow = nullptr;
    float rotationTime = 0.3f;
    float jumpOffset = 0.0f;
    float balanceRotation = 0.0f;
    float balanceTimer = 0.0f;
    engine::Spline* currentSpline = nullptr;
    float balanceV = 0.0f;
    bool _isHold = false;
    // Weight of animation layer 1, the hit layer.
    float layerWeight = 0.0f;

    // Set-up.
    void Initialize(bool isPlayer) override;
    void SetCameraSettings();
    void SetStartAction();

    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Steering.
    void Control(bool turning, engine::Vector2 pos);
    void GraphicRotation(engine::Vector2 pos, bool turning);

    // Movement modes.
    void Jump(float jumpHeight, float jumpTime);
    void KillTween(engine::Transform* killObject);
    void RailMode(bool enable);
    void TubeMode(bool enable);
    void TubeCheck();
    void Fall();
    // After a revive: up again on the track just past what killed it, free to
    // steer, waiting until the hub runs again to run on (unit_revive.cpp).
    void ReviveOnTrack();
    bool waitingToRunOn() const { return waitingToRunOn_; }
    // The follower's end-of-section handler.
    void SplineChanged(const engine::SplineMoveEvent& record);

    // Contacts.
    void GetCollision(engine::GameObject* item);
    void GetObstacle(Obstacle* obstacle);
    void CollectMoney(Food* money);
    void GetFitnessMen(FitnessMan* fitnessMan);
    void ChangeMove(float setSpeed, float time, bool lockControl);
    void HitAnimation();

    // Finish.
    void PreFinish();
    // Walks to `follow` in `speed` seconds, then raises onFinish.
    void FinishMove(engine::Vector3 follow, float speed);
    void SphereCast();

    engine::Vector3 GetPosition() override;

    // Weight.
    void GetFromSettings();
    void SetUnitSettings(BodyType StartbodyType);
    void ChangeCurrentCalories(float value, bool setEqual);
    float GetMaxCalories() const;
    float GetCalories() const { return currentCalories; }
    // Positive calories fatten, negative slim; one level down and one up per call.
    void ChangeWeight(float calories, bool useBounce);
    void ChangeWeightLevel(int level);
    void ScaleChanges(float totalPercent, bool punchOut, bool bounce, float bounceTime);
    void GraphicsChange(float totalPercent, bool bounce, float bounceTime);
    void SetMass(float totalPercent);
    void FatRunBlend(bool isStop, float delay);
    void GetFat(Food* food);
    void LoseWeight(float caloriesPerSecond);
    void LoseWeightEnd();
    engine::Routine LoseWeightSequence(float calories);

    // The head-bar name of a body type: "Very Skinny", "Skinny", ...
    static std::string BodyTypeText(BodyType type);

  private:
    // Puts the follower on the track when the level left it without a spline.
    void PlaceOnTrack();
    void PlaceAfterDeath();
    void RunOnAfterRevive();
    // Speed changes of the run; none once the runner has fallen.
    void SetRunSpeed(float speed, float time);
    void SetFatness(float weight);
    void SetJiggle(float weight);
    void Trigger(const char* name);
    void SetAnimBool(const char* name, bool value);
    void BarFade(float value);
    void LockControl(bool locked);
    float SettingsSpeed() const;

    bool waitingToRunOn_ = false;
};
