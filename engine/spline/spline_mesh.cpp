/*
 * Sweeps a flat cross section along a spline to make a triangle mesh, and keeps that mesh up to
 * date. The section factories list vertices and edges; MakeMesh() places a copy of the vertices at
 * evenly spaced distances and joins neighbouring rings along the edges. Build() puts the result
 * into the filter of a separate output object and records the spline and version used, which
 * Update compares to decide on a rebuild. BuildCoarse() goes through the same steps but hands the
 * mesh to the caller.
 */
#include "engine/spline/spline_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/spline/spline.h"

namespace engine {

namespace {

// Gives every vertex a u from its place along the section's outline.
void SpreadU(CrossSection& section) {
    std::vector<float> along(section.vertices.size(), 0.0f);
    float total = 0.0f;
    for (auto [a, b] : section.edges) {
        // Relies on the edges being listed in outline order. For a Rail of width 2 and height 1
        // the total is 6, and the faces end at u = 1/6, 3/6, 4/6 and 1.
        along[a] = total;
        total += Vector2::Distance(section.vertices[a].position, section.vertices[b].position);
        along[b] = total;
    }
    for (size_t i = 0; i < section.vertices.size(); ++i)
        section.vertices[i].u = total > 0.0f ? along[i] / total : 0.0f;
}

// Adds one flat face from a to b with its own two vertices.
void AddFace(CrossSection& section, Vector2 a, Vector2 b, Vector2 normal) {
    // Neighbouring faces share no vertices, so each keeps its own normal and the corners stay
    // hard.
    int first = static_cast<int>(section.vertices.size());
    section.vertices.push_back({a, normal, 0.0f});
    section.vertices.push_back({b, normal, 0.0f});
    section.edges.push_back({first, first + 1});
}

}  // namespace

CrossSection CrossSection::Road(float width, float borderWidth, float borderHeight) {
    CrossSection s;
    float half = width * 0.5f, outer = half + borderWidth, h = borderHeight;
    // The outline runs from left to right: up and over the left border, down to the roadway,
    // across it, then the mirror image. It has no underside. With width 4 and borderWidth 0.5 it
    // spans x from -2.5 to 2.5.
    AddFace(s, {-outer, 0}, {-outer, h}, {-1, 0});
    AddFace(s, {-outer, h}, {-half, h}, {0, 1});
    AddFace(s, {-half, h}, {-half, 0}, {1, 0});
    AddFace(s, {-half, 0}, {half, 0}, {0, 1});
    AddFace(s, {half, 0}, {half, h}, {-1, 0});
    AddFace(s, {half, h}, {outer, h}, {0, 1});
    AddFace(s, {outer, h}, {outer, 0}, {1, 0});
    SpreadU(s);
    return s;
}

CrossSection CrossSection::Tube(float radius, int segments) {
    CrossSection s;
    segments = std::max(segments, 3);
    // One more vertex than faces: the seam carries u = 0 and u = 1.
    for (int j = 0; j <= segments; ++j) {
        float angle = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
        Vector2 n(std::cos(angle), std::sin(angle));
        s.vertices.push_back({n * radius, n, static_cast<float>(j) / segments});
        if (j > 0) s.edges.push_back({j - 1, j});
    }
    return s;
}

CrossSection CrossSection::Rail(float width, float height) {
    CrossSection s;
    float half = width * 0.5f;
    AddFace(s, {-half, 0}, {-half, height}, {-1, 0});
    AddFace(s, {-half, height}, {half, height}, {0, 1});
    AddFace(s, {half, height}, {half, 0}, {1, 0});
    AddFace(s, {half, 0}, {-half, 0}, {0, -1});
    SpreadU(s);
    return s;
}

// ---- Output ----------------------------------------------------------------

MeshFilter* SplineMeshOutput::filter() const {
    return GetComponent<MeshFilter>();
}
MeshRenderer* SplineMeshOutput::renderer() const {
    return GetComponent<MeshRenderer>();
}
std::shared_ptr<Mesh> SplineMeshOutput::mesh() const {
    MeshFilter* f = filter();
    return f ? f->mesh : nullptr;
}
void SplineMeshOutput::SetRendererEnabled(bool enabled) {
    if (MeshRenderer* r = renderer()) r->SetEnabled(enabled);
}
bool SplineMeshOutput::rendererEnabled() const {
    MeshRenderer* r = renderer();
    return r && r->enabled();
}

// ---- Generator -------------------------------------------------------------

Spline* SplineMesh::target() const {
    if (Spline* s = spline.get()) return s;
    return GetComponent<Spline>();
}

SplineMeshOutput* SplineMesh::EnsureOutput() {
    if (SplineMeshOutput* o = output_.get()) return o;
    SplineMeshOutput* o = GetComponentInChildren<SplineMeshOutput>(true);
    if (!o) {
        GameObject* go = GameObject::Create("mesh", transform());
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>();
        o = go->AddComponent<SplineMeshOutput>();
    }
    output_ = Ref<SplineMeshOutput>(o);
    return o;
}

SplineMeshOutput* SplineMesh::Build() {
    SplineMeshOutput* out = EnsureOutput();
    MeshFilter* filter = out->filter();
    if (!filter) filter = out->gameObject()->AddComponent<MeshFilter>();
    Spline* s = target();
    builtFrom_ = s;
    builtVersion_ = s ? s->version() : 0;
    // A fresh mesh each build: clones of this object must not share one.
    filter->mesh = MakeMesh(ringSpacing);
    return out;
}

std::shared_ptr<Mesh> SplineMesh::BuildCoarse(float spacing) {
    // MakeMesh() reads output_ for the space to build in and gives an empty mesh without it. The
    // filter's current mesh stays as it is.
    EnsureOutput();
    return MakeMesh(std::max(spacing, ringSpacing));
}

std::shared_ptr<Mesh> SplineMesh::MakeMesh(float ringSpacingToUse) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Spline Mesh";
    Spline* s = target();
    SplineMeshOutput* out = output_.get();
    float length = s ? s->length() : 0.0f;
    int ringSize = static_cast<int>(section.vertices.size());
    // When this fails the mesh comes back without vertices, not as null, so Build() then replaces
    // an older shape with an empty one.
    if (s && out && length > 0.0f && ringSize > 0) {
        float spacing = std::max(ringSpacingToUse, 1e-3f);
        // Rounding up keeps the rings no further apart than asked, with the last one at the
        // spline's end: length 10 with spacing 3 gives 5 rings, 2.5 apart.
        int rings = std::max(2, static_cast<int>(std::ceil(length / spacing)) + 1);
        // GetFrame() answers in the spline object's space, while the vertices belong in the output
        // object's, whose transform may differ.
        Matrix4x4 toOutput =
            out->transform()->worldToLocalMatrix() * s->transform()->localToWorldMatrix();
        mesh->vertices.reserve(static_cast<size_t>(rings) * ringSize);
        for (int r = 0; r < rings; ++r) {
            float d = length * static_cast<float>(r) / static_cast<float>(rings - 1);
            SplineFrame f = s->GetFrame(s->DistanceToParameter(d));
            Vector3 centre = toOutput.MultiplyPoint3x4(f.position);
            Vector3 right = toOutput.MultiplyVector(f.right);
            Vector3 up = toOutput.MultiplyVector(f.up);
            for (const CrossSection::Vertex& v : section.vertices) {
                mesh->vertices.push_back(centre + right * v.position.x + up * v.position.y);
                // The matrix may carry scale, so the normal is brought back to unit length.
                mesh->normals.push_back((right * v.normal.x + up * v.normal.y).normalized());
                mesh->uv.push_back({v.u, d * vPerUnit});
            }
        }
        std::vector<uint32_t> indices;
        indices.reserve(static_cast<size_t>(rings - 1) * section.edges.size() * 6);
        for (int r = 0; r + 1 < rings; ++r)
            for (auto [a, b] : section.edges) {
                // A Road section has 14 vertices, so its edge {2, 3} at ring 1 gives a0 = 16, b0 =
                // 17, a1 = 30 and b1 = 31.
                uint32_t a0 = r * ringSize + a, b0 = r * ringSize + b;
                uint32_t a1 = a0 + ringSize, b1 = b0 + ringSize;
                // Faces are front-facing where the strip's normal points.
                Vector2 e = section.vertices[b].position - section.vertices[a].position;
                Vector2 n = section.vertices[a].normal + section.vertices[b].normal;
                // The sign tells on which side of the edge from a to b the normal lies. A Road's
                // first face runs upwards with its normal to the left and takes the first order; a
                // Tube runs counterclockwise with its normals to the right and takes the second.
                if (-e.y * n.x + e.x * n.y >= 0.0f)
                    indices.insert(indices.end(), {a0, a1, b0, b0, a1, b1});
                else
                    indices.insert(indices.end(), {a0, b0, a1, b0, b1, a1});
            }
        mesh->SetTriangles(std::move(indices));
    }
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

void SplineMesh::Start() {
    if (target()) Build();
}

void SplineMesh::Update() {
    if (!autoRebuild) return;
    Spline* s = target();
    if (!s) return;
    // A changed section or ringSpacing is not noticed here; it takes a call to Build().
    if (s != builtFrom_ || s->version() != builtVersion_) Build();
}

void SplineMesh::RemapReferences(const CloneMap& map) {
    spline = Ref<Spline>(map.Remap(spline.get()));
    output_ = Ref<SplineMeshOutput>(map.Remap(output_.get()));
    // Update never finds its spline equal to null, so with autoRebuild on a clone that has a
    // spline builds its own mesh there.
    builtFrom_ = nullptr;
}

}  // namespace engine
