#pragma once
// The springy board of the trampoline finish: it sways while the runner
// comes, and when the runner's body lands on it the sway stops and the board
// dents.

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {
class SkinnedMeshRenderer;
}

class Trampoline : public engine::Component {
  public:
    // Sway angle about the local z axis, degrees.
    float posZ = 0.0f;
    int blendIndex = 0;
    // Blend-shape channels 0 and 1 show the dent.
    engine::SkinnedMeshRenderer* skinned = nullptr;
    // The part that sways.
    engine::Transform* parent = nullptr;
    float parentRotateTime = 0.5f;
    engine::Ease ease = engine::Ease::InOutSine;
    bool isBlended = false;
    float blendShape = 0.0f;
    float blendShape2 = 17.5f;
    engine::Sequence seq;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

    void StartWavesAnimation();
    void Blend();
};
