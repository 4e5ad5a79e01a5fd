#pragma once
// The local provider's look: its placeholder (a dimmed screen, a panel with a
// play sign, the countdown bar and a close cross) and its banners, as plain
// coloured triangles for the 2D overlay.

#include "engine/core/math.h"
#include "engine/render/draw2d.h"
#include "engine/services/ad_placeholder.h"

namespace engine {

void DrawAdPlaceholder(const AdPlaceholder& placeholder, DrawList2D& list, float screenWidth,
                       float screenHeight);
void DrawAdBanner(Rect rect, Color background, DrawList2D& list);

}  // namespace engine
