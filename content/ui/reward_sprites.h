#pragma once
// The reward games' pictures, painted in code: the wheel's pointer, a sparkle,
// a gift and the wheel. The rays behind a prize and the film mark of a video
// button are the shop's (ui_sprites.h).

#include "content/ui/ui_sprites.h"
#include "game/ui/ui_sprite.h"

namespace Content::Sprites {

UISprite Pointer();
UISprite Sparkle();
UISprite GiftBox();
UISprite Wheel();

}  // namespace Content::Sprites
