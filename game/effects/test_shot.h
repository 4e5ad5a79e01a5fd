#pragma once
// The voxel character's test driver: a tap or click on the character hits
// it at the touched point, and every voxel shot off flies away as a small
// physics body.

#include <cstdint>

#include "engine/core/object.h"

namespace engine {
class Camera;
}
class VoxelCharacter;

class TestShot : public engine::Component {
  public:
    static constexpr float kHitRadius = 0.45f;

    uint32_t layerMask = 0;
    engine::Camera* camera = nullptr;
    // Seconds a shot-off voxel lies about before it shrinks away; 0 keeps it.
    float debrisLifetime = 0.0f;

    void Start() override;
    void Update() override;
    // Shoots along the camera's ray through a screen point (pixels); true
    // when it hit a voxel character.
    bool ShootAt(engine::Vector2 screenPoint);

  private:
    void Listen(VoxelCharacter& character);
};
