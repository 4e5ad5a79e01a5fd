#pragma once
// The user-interface module: its per-frame steps and the passes over every
// canvas.
//
// Init registers two hooks, once: in the input phase (after the input
// backend) the layout pass and the event system; in the render phase the
// layout pass again and the drawing of every root canvas into its draw
// list, submitted to the overlay bottom canvas first. The first Canvas calls
// Init, so games need not.

#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class Canvas;

class UI {
  public:
    static constexpr int kInputOrder = 100;
    static constexpr int kRenderOrder = -100;

    static void Init();

    // Places every rectangle of every canvas now: content size fitters,
    // layout groups, then anchors, top down. Code that reads positions right
    // after building a layout may call it.
    static void UpdateLayout();
    static void UpdateLayout(GameObject& root);

    // Builds every root canvas's draw list; submits them when asked.
    static void BuildDrawLists(bool submit);
    static void BuildDrawList(Canvas& canvas);

    // Every graphic under a screen point that takes raycasts, topmost first
    // (one entry per object).
    static std::vector<GameObject*> RaycastAll(Vector2 screenPos);
};

}  // namespace engine
