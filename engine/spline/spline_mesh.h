#pragma once
// Extrudes a cross-section along a spline into a mesh. The generator
// (SplineMesh, on the spline's object or beside it) lays rings of the
// cross-section every `ringSpacing` units along the curve and joins them; the
// mesh lives on a separate output object (a child named "mesh", made on the
// first build) in a MeshFilter drawn by a MeshRenderer, reached through its
// SplineMeshOutput, whose renderer can be switched off. Texture u runs across
// the section (0..1), v grows with distance: `vPerUnit` per world unit.
// Faces are clockwise seen from the front, like the rest of the engine.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Mesh;
class MeshFilter;
class MeshRenderer;
class Spline;

// A cross-section in the spline's frame: x to the right, y up. Edges join two
// section vertices into a strip along the spline; a hard corner is two
// vertices at one place with their own normals.
struct CrossSection {
    struct Vertex {
        Vector2 position;
        Vector2 normal;
        float u = 0.0f;
    };
    std::vector<Vertex> vertices;
    std::vector<std::pair<int, int>> edges;

    // A flat floor `width` wide with a border on each side, raised `borderHeight`.
    static CrossSection Road(float width, float borderWidth, float borderHeight);
    // A round tube around the centre line, `segments` faces around.
    static CrossSection Tube(float radius, int segments);
    // A rail: a box `width` wide standing `height` above the centre line.
    static CrossSection Rail(float width, float height);
};

class SplineMeshOutput : public Cloneable<SplineMeshOutput> {
  public:
    MeshFilter* filter() const;
    MeshRenderer* renderer() const;
    std::shared_ptr<Mesh> mesh() const;
    void SetRendererEnabled(bool enabled);
    bool rendererEnabled() const;
};

class SplineMesh : public Cloneable<SplineMesh> {
  public:
    // The spline to follow; the one on this object when not set.
    Ref<Spline> spline;
    CrossSection section = CrossSection::Road(4.0f, 0.3f, 0.3f);
    float ringSpacing = 0.5f;
    float vPerUnit = 0.25f;
    // Rebuild in Update whenever the spline's shape changed.
    bool autoRebuild = true;

    // Builds now (making the output object when missing) and returns the output.
    SplineMeshOutput* Build();
    // The same shape with its rings at least `spacing` apart, in the output's
    // frame: a collider along a long piece needs far fewer triangles than its
    // drawing (a 2 m chord of a 15 m curve strays by 3 cm).
    std::shared_ptr<Mesh> BuildCoarse(float spacing);
    SplineMeshOutput* output() const { return output_.get(); }

    void Start() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    Spline* target() const;
    SplineMeshOutput* EnsureOutput();
    std::shared_ptr<Mesh> MakeMesh(float ringSpacing) const;

    Ref<SplineMeshOutput> output_;
    uint64_t builtVersion_ = 0;
    const Spline* builtFrom_ = nullptr;
};

}  // namespace engine
