#pragma once
// The shop's and the progression's pictures, painted in code: a padlock, the
// page arrows, a tick, the upgrades' arrow, league emblems (one colour a
// league, cycled) and the level points (a done one and the current one).

#include "game/ui/ui_sprite.h"

namespace Content::Sprites {

UISprite Lock();
UISprite ArrowLeft();
UISprite ArrowRight();
UISprite Check();
UISprite Boost();
UISprite Emblem(int league);
UISprite PointDone();
UISprite PointCurrent();

}  // namespace Content::Sprites
