#pragma once
// The reward games' pictures, painted in code (the shop uses the rays and the
// video mark too): the rays behind a prize, the film mark of a video button,
// the wheel's pointer, a sparkle, a gift, the wheel and a mystery skin.

#include "content/ui/ui_sprites.h"
#include "game/ui/ui_sprite.h"

namespace Content::Sprites {

UISprite Rays();
UISprite Video();
UISprite Pointer();
UISprite Sparkle();
UISprite GiftBox();
UISprite Wheel();
// A shirt with a question mark: a skin still to be found.
UISprite MysterySkin();

}  // namespace Content::Sprites
