#pragma once
// One animation clip, one sound and one effect, played together 0.3 s after
// the object is first enabled: a small moment of life, like a cheer.

#include <memory>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/audio/clip.h"
#include "engine/core/object.h"

class SimplePlay : public engine::Component {
  public:
    std::shared_ptr<const engine::AnimationClip> clip;
    std::shared_ptr<engine::AudioClip> sound;
    engine::GameObject* effect = nullptr;
    // What plays the clip on the object's animator.
    std::shared_ptr<engine::AnimatorController> graph;

    void Start() override;
    void Play();
};

// Has no data and no behaviour in play: it marks an object whose drawing
// order the level designer arranges.
class SortingLayerExposed : public engine::Component {};
