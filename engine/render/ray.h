#pragma once
// A ray: an origin and a unit direction, as cameras cast through screen points.

#include "engine/core/math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
