#pragma once
// The local provider's look: its placeholder (a dark screen, a card that says
// "Advertisement" with a play sign and what the countdown gives, the
// countdown bar, and the seconds left in the top-right corner turning into a
// close cross) and its banners, as coloured triangles and text for the 2D
// overlay. Without the engine's font the texts are left out.

#include "engine/core/math.h"
#include "engine/render/draw2d.h"
#include "engine/services/ad_placeholder.h"

namespace engine {

void DrawAdPlaceholder(const AdPlaceholder& placeholder, DrawList2D& list, float screenWidth,
                       float screenHeight);
void DrawAdBanner(Rect rect, Color background, DrawList2D& list);

}  // namespace engine
