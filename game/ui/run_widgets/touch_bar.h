#pragma once
// The animated "tap" hint of the game screen; it goes away at the first tap.

#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace engine {
class Image;
}

class TouchBar : public engine::Component {
  public:
    // The moving image.
    engine::Image* slider = nullptr;
    engine::Tween startTween;

    void Start() override;
    void Tap();
};
