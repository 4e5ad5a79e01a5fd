#pragma once
// The user-interface module: its per-frame steps and the passes over every
// canvas.
//
// Init registers two hooks, once: in the input phase (after the input
// backend) the layout pass and the event system; in the render phase the
// layout pass again and the drawing of every root canvas into its draw
// list, submitted to the overlay bottom canvas first (world-space canvases
// are left to the scene cameras). The first Canvas calls Init, so games need
// not.

#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class Canvas;
class Mesh;
class Texture;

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

    // Builds every screen canvas's draw list; submits them when asked.
    static void BuildDrawLists(bool submit);
    static void BuildDrawList(Canvas& canvas);
    // A world-space canvas's triangles in world coordinates, one sub-mesh
    // for each run of graphics sharing a texture (null: plain colour), in
    // drawing order. The canvas's WorldCanvasRenderer calls it.
    static void BuildWorldMesh(Canvas& canvas, Mesh& mesh,
                               std::vector<std::shared_ptr<Texture>>& textures);

    // Every graphic under a screen point that takes raycasts, topmost first
    // (one entry per object).
    static std::vector<GameObject*> RaycastAll(Vector2 screenPos);
    // The topmost of them (what a press there reaches), null when none.
    static GameObject* RaycastTopmost(Vector2 screenPos);
    // The topmost object under each of several points, in one walk over the
    // canvases: a finger looking for a free spot on a control tries a few.
    static void RaycastTopmost(const Vector2* points, size_t count, GameObject** topmost);
};

}  // namespace engine
