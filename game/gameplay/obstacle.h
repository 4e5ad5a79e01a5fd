#pragma once
// Obstacles on the track, one kind a component: weights and running tracks
// slim the runner, jump ramps throw it up, holes, rails and tubes switch its
// movement mode or kill it, and the finish line starts the finish.

#include <memory>

#include "engine/tween/curve.h"
#include "game/gameplay/body_type.h"
#include "game/gameplay/item.h"

namespace engine {
class Animator;
class Material;
class Renderer;
}  // namespace engine

class Obstacle : public Item {
  public:
    enum class ObstacleType : int {
        Weight = 0,
        RunningTrack = 1,
        Wall = 2,
        Trampline = 3,
        Hole = 4,
        Rail = 5,
        Tube = 6,
        Finish = 7,
    };

    ObstacleType obstacleType = ObstacleType::Weight;
    bool isUse = false;
    // Enabled when a jump ramp fires.
    engine::Animator* anim = nullptr;
    engine::AnimationCurve bounce;
    // Height and duration of a ramp's jump.
    float flyDistance = 0.0f;
    float flyTime = 0.0f;
    // A running track's renderer; its second material scrolls.
    engine::Renderer* meshRenderer = nullptr;
    std::shared_ptr<engine::Material> material;
    // A hole with this set never kills.
    bool isFalled = false;
    // The lightest body that can ride a rail obstacle.
    BodyType bodyType = BodyType::VerySkinny;

    void Start() override;
    void Collision(Unit* unit, float valueChange) override;
    void OnTriggerExit(engine::Collider& other) override;
    void ColliderEnabled(bool enabled);

  private:
    void StartScrolling();
};

const char* ObstacleTypeName(Obstacle::ObstacleType type);
