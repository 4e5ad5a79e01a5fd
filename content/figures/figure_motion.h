#pragma once
// Keeps a figure cheap until it matters. The animator plays only while the
// runner is near (far figures would cost a pose every frame for nobody to
// see), flails ("_hit") once the figure is thrown off its stand still in one
// piece, and lets go of the skeleton for good when its bodies are handed to
// the physics or its animated body is swapped for a ragdoll. A figure whose
// bones are its bodies keeps its limbs out of the physics while it waits
// (only its hips stand in the world) and wakes them when it is pushed; once
// the thrown body lies still, it is put to sleep.

#include <vector>

#include "engine/core/object.h"

namespace engine {
class Animator;
class Rigidbody;
class SkinnedMeshRenderer;
}  // namespace engine

namespace Content {

class FigureMotion : public engine::Component {
  public:
    engine::Animator* anim = nullptr;
    // The hip body of a figure whose bones are its bodies; may be missing.
    engine::Rigidbody* hip = nullptr;
    // The other bodies: kept out of the world (SetInWorld) by the builder,
    // woken when the hip is pushed.
    std::vector<engine::Rigidbody*> limbs;
    // Winces (channel 0 to 100) when the figure is thrown; may be missing.
    engine::SkinnedMeshRenderer* face = nullptr;
    float wakeDistance = 40.0f;
    // Slower than this for kRestTime, the thrown body sleeps.
    static constexpr float kRestSpeed = 0.3f;
    static constexpr float kRestTime = 0.5f;

    void Start() override;
    void Update() override;

  private:
    void LetGo();
    void Settle();
    bool thrown_ = false;
    bool hadParent_ = false;
    bool loose_ = false;
    float still_ = 0.0f;
};

// Switches a body with its colliders and joint into the physics or out of it.
void SetInWorld(engine::Rigidbody& body, bool inWorld);

}  // namespace Content
