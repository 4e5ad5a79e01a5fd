#pragma once
// A visible element: something that fills its rectangle with triangles and
// can take the pointer. Images and texts are graphics.

#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

struct MeshContext {
    // Screen pixels per canvas unit (the canvas scale factor), so text can
    // bake its glyphs at the size they show.
    float pixelScale = 1.0f;
};

class Graphic : public UIBehaviour {
  public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // A tint a selectable applies for its pressed and disabled looks.
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }

    // Fills `mesh` in the element's rectangle space; colours already carry
    // the graphic's colour (the canvas adds group alpha and tint).
    virtual void PopulateMesh(UIMesh& mesh, const MeshContext& ctx) const = 0;
    // Whether a point in the element's own space hits it: whether it lies in
    // the element's rectangle (the raycasts test that rectangle directly).
    bool HitTest(Vector2 local) const;
    // How far the drawing may reach beyond the rectangle (shadows, outlines,
    // overflowing text), in the element's units; lets clipped scroll content
    // that is out of view be skipped without building it.
    virtual float overhang() const { return 0.0f; }

  protected:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    Color stateTint_ = Color::white();
};

}  // namespace engine
