#pragma once
// A flip-book: a sequence of sprites shown one after another on a sprite
// renderer, looping, after a random wait of up to a second (so several
// players do not run in step), turning to face the main camera when asked.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"

class SpritePlayer : public engine::Component {
  public:
    bool loop = true;
    engine::SpriteRenderer* render = nullptr;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    int fps = 12;
    bool lookAtCamera = true;
    engine::Vector3 lastCameraPosition;

    void Start() override;
    void Update() override;

  private:
    engine::Routine Play();
};
