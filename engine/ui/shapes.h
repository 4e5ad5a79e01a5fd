#pragma once
// Geometry of the images: rounded rectangles (solid or as a border), with
// a soft edge, and the cut that keeps only the filled part of a mesh.

#include "engine/ui/ui_mesh.h"

namespace engine::shapes {

struct RoundedRect {
    Rect rect;
    float radius = 0.0f;   // corner radius, clamped to half the shorter side
    float border = 0.0f;   // 0: solid; else the width of a hollow outline
    float feather = 0.0f;  // width of the edge that fades out (anti-aliasing, shadows)
};

// Appends the shape; texture coordinates map `uv` over the shape's rectangle.
void AddRoundedRect(UIMesh& mesh, const RoundedRect& shape, Color color, Rect uv);

enum class FillMethod { Horizontal, Vertical, Radial360 };

struct Fill {
    FillMethod method = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial: 0 bottom, 1 right, 2 top, 3 left.
    int origin = 0;
    bool clockwise = true;
    float amount = 1.0f;
};

// Appends to `out` the part of `in` that the fill covers inside `rect`
// (radial fills sweep around the rectangle's centre, in its own proportions).
void ClipToFill(const UIMesh& in, UIMesh& out, const Fill& fill, Rect rect);

}  // namespace engine::shapes
