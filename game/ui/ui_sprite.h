#pragma once
// A picture the screens put on an image: a texture of its own (the game's
// icons, coins and keys are drawn in code, one texture each).

#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/image.h"

using UISprite = std::shared_ptr<engine::Texture>;

// Puts the sprite on the image; a null sprite leaves the image as it is.
inline void ApplySprite(engine::Image* image, const UISprite& sprite) {
    if (image && sprite) image->SetSprite(sprite);
}
