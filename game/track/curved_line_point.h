#pragma once
// A marker of a curved line: its object's position is one point the line
// passes through. The fields drive only the design-time drawing.

#include "engine/core/math.h"
#include "engine/core/object.h"

class CurvedLinePoint : public engine::Cloneable<CurvedLinePoint> {
  public:
    bool showGizmo = true;
    float gizmoSize = 0.1f;
    engine::Color gizmoColor = engine::Color(1.0f, 0.0f, 0.0f, 0.5f);
};
