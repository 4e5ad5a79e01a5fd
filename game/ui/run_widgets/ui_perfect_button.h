#pragma once
// The attention animation of call-to-action buttons: a light streak sweeps
// across, a flash fades in and out and the scale punches, over and over.

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

class UIPerfectButton : public engine::Component {
  public:
    float blinkDuration = 0.7f;
    float flashStartTime = 0.2f;
    float flashDuration = 0.2f;
    float flashFade = 0.7f;
    float scaleStartTime = 0.25f;
    float scaleDuration = 1.0f;
    // Punch size as a fraction of the scale.
    float scale = 0.15f;
    // The pause at the end of every cycle.
    float delay = 1.0f;
    // The streak that sweeps across, and the overlay that flashes.
    engine::Image* flare = nullptr;
    engine::Image* flash = nullptr;
    std::shared_ptr<engine::Sprite> normalButton;
    std::shared_ptr<engine::Sprite> disabledButton;
    engine::Text* buttonText = nullptr;
    // Found among the children when not set.
    engine::Button* button = nullptr;
    bool playOnAwake = true;
    bool isPlaying = false;
    engine::Vector3 lastScale = engine::Vector3::one();
    engine::Sequence sequence;

    void Awake() override;
    void OnDestroy() override { sequence.Kill(); }

    void PlayAnimation(bool enableInteractable);
    void StopAnimation(bool disableInteractable);
    void Restart();
};
