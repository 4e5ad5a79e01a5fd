#pragma once
// Ready-made meshes for content: unit-sized, centred on the origin, with
// normals, UVs and a vertex colour. Faces are wound clockwise seen from
// outside (the engine's front faces).

#include <memory>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine {

struct Primitives {
    // A 1 × 1 × 1 box with a flat normal per face.
    static std::shared_ptr<Mesh> Cube(Color color = Color::white());
    // A sphere of diameter 1 with smooth normals; `segments` around (>= 3).
    static std::shared_ptr<Mesh> Sphere(int segments = 16, Color color = Color::white());
    // Radius 0.5, height 2 along Y; smooth sides, flat caps.
    static std::shared_ptr<Mesh> Cylinder(int segments = 16, Color color = Color::white());
    // Radius 0.5, height 2 along Y (hemispheres included).
    static std::shared_ptr<Mesh> Capsule(int segments = 16, Color color = Color::white());
    // A 10 × 10 ground plane facing up, split into `subdivisions` squares a side.
    static std::shared_ptr<Mesh> Plane(int subdivisions = 10, Color color = Color::white());
    // A 1 × 1 quad in the XY plane facing -Z (towards a default camera).
    static std::shared_ptr<Mesh> Quad(Color color = Color::white());
    // A box of `size` with edges rounded to `radius`, `segments` steps per bevel.
    static std::shared_ptr<Mesh> RoundedBox(Vector3 size = Vector3::one(), float radius = 0.15f,
                                            int segments = 3, Color color = Color::white());

    // Sets every vertex colour.
    static void SetColor(Mesh& mesh, Color color);
    // Splits vertices so each triangle has its own face normal: the
    // low-poly faceted look.
    static void FlatShade(Mesh& mesh);
};

}  // namespace engine
