#pragma once
// The reward games' pictures, painted in code: the rays behind a prize, the
// film mark of a video button, the wheel's pointer, a sparkle and a gift.

#include "game/ui/ui_sprite.h"

namespace Content::Sprites {

UISprite Rays();
UISprite Video();
UISprite Pointer();
UISprite Sparkle();
UISprite GiftBox();
UISprite Wheel();

}  // namespace Content::Sprites
