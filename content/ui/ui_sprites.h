#pragma once
// The screens' pictures, drawn in code once per process: coins, gems, keys,
// stars, the hint hand and cursor, and the icons of the controls. Each is a
// texture of its own with soft, anti-aliased edges; white parts take the
// image's colour.

#include "game/ui/ui_sprite.h"

namespace Content::Sprites {

UISprite Coin();
UISprite Gem();
UISprite Key();
UISprite Star();
UISprite Hand();
UISprite Cursor();
UISprite Circle();
UISprite Ring();
UISprite Pause();
UISprite Gear();
UISprite Home();
UISprite Music();
UISprite Sound();
UISprite Vibration();
UISprite Clock();
UISprite Play();

}  // namespace Content::Sprites
