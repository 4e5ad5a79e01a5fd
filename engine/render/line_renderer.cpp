/*
 * Turns a list of points into a camera-facing ribbon of triangles and keeps that ribbon ready for
 * drawing. Before a draw, OnWillRender calls BakeMesh, which moves the points to world space,
 * works out a width and colour for each, and hands them to BuildStrip to fill the mesh. The mesh
 * depends on where the camera stands, so it has to be baked again for each camera before
 * renderMesh is drawn. With fewer than two points nothing is baked and renderMesh gives null.
 */
#include "engine/render/line_renderer.h"

#include "engine/render/builtin_assets.h"
#include "engine/render/camera.h"

namespace engine {

// Each point becomes two vertices, half a width to either side. A loop visits the first point
// again at the end: 4 points give 5 pairs, so 10 vertices and 8 triangles. Fewer than two points
// leave the mesh empty, but its version still moves on.
void BuildStrip(Mesh& out, const std::vector<Vector3>& input, Vector3 cameraPosition,
                bool orthographic, Vector3 cameraForward, bool loop,
                const std::vector<float>& widths, const std::vector<Color>& colors,
                LineTextureMode textureMode) {
    out.vertices.clear();
    out.uv.clear();
    out.colors.clear();
    out.normals.clear();
    if (out.submeshes.empty()) out.submeshes.resize(1);
    auto& tris = out.submeshes[0];
    tris.clear();
    size_t n = input.size();
    if (n >= 2) {
        size_t count = loop ? n + 1 : n;
        auto point = [&](size_t i) { return input[i % n]; };
        // The closing pair of a loop reuses the width and colour of point 0, so the seam matches.
        auto attr = [&](size_t i) { return loop && i == n ? 0 : i; };
        float total = 0;
        for (size_t i = 1; i < count; ++i)
            total += Vector3::Distance(point(i), point(i - 1));
        float along = 0;
        Vector3 lastSide = Vector3::right();
        for (size_t i = 0; i < count; ++i) {
            Vector3 p = point(i);
            if (i > 0) along += Vector3::Distance(p, point(i - 1));
            Vector3 prev = i > 0 ? point(i - 1) : (loop ? point(n - 1) : p);
            Vector3 next = i + 1 < count ? point(i + 1) : (loop ? point(1) : p);
            Vector3 tangent = (next - prev).normalized();
            Vector3 view = orthographic ? cameraForward : (p - cameraPosition).normalized();
            Vector3 side = Vector3::Cross(tangent, view).normalized();
            // The cross product vanishes where the line runs straight at the camera or
            // neighbouring points coincide. Keeping the last side stops the strip from collapsing
            // there.
            if (side.sqrMagnitude() < 0.5f) side = lastSide;
            lastSide = side;
            size_t a = attr(i);
            float w = a < widths.size() ? widths[a] : (widths.empty() ? 0.1f : widths.back());
            Color c = a < colors.size() ? colors[a] : Color::white();
            out.vertices.push_back(p - side * (w * 0.5f));
            out.vertices.push_back(p + side * (w * 0.5f));
            float u =
                textureMode == LineTextureMode::Tile ? along : (total > 0 ? along / total : 0);
            out.uv.push_back({u, 0});
            out.uv.push_back({u, 1});
            out.colors.push_back(c);
            out.colors.push_back(c);
            if (i > 0) {
                uint32_t b = static_cast<uint32_t>(2 * (i - 1));
                tris.insert(tris.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
            }
        }
    }
    out.RecalculateBounds();
    out.MarkChanged();
}

LineRenderer::LineRenderer() : mesh_(std::make_shared<Mesh>()) {
    SetMaterial(builtin::NewTransparentMaterial());
    mesh_->name = "Line";
}
LineRenderer::LineRenderer(const LineRenderer& other)
    : Cloneable(other), positions_(other.positions_), mesh_(std::make_shared<Mesh>()) {}

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<size_t>(std::max(0, count)));
}
Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[index];
}
void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount()) return;
    positions_[index] = p;
}
void LineRenderer::SetPositions(std::vector<Vector3> points) {
    positions_ = std::move(points);
}

void LineRenderer::BakeMesh(Mesh& out, const Camera& camera, bool useTransform) const {
    std::vector<Vector3> world = positions_;
    const Matrix4x4& l2w = transform()->localToWorldMatrix();
    if (!useWorldSpace)
        for (auto& p : world)
            p = l2w.MultiplyPoint3x4(p);
    size_t n = world.size();
    std::vector<float> widths(n);
    std::vector<Color> colors(n);
    for (size_t i = 0; i < n; ++i) {
        // t follows the point's index, not the distance: of 5 points, the third has t = 0.5
        // however they are spaced.
        float t = n > 1 ? static_cast<float>(i) / (n - 1) : 0;
        widths[i] = widthCurve.keys.empty() ? Mathf::LerpUnclamped(startWidth, endWidth, t)
                                            : widthCurve.Evaluate(t) * widthMultiplier;
        colors[i] =
            colorGradient ? colorGradient->Evaluate(t) : Color::Lerp(startColor, endColor, t);
    }
    BuildStrip(out, world, camera.transform()->position(), camera.orthographic,
               camera.transform()->forward(), loop, widths, colors, textureMode);
    // The strip was built in world space, so a local result is taken back through the inverse
    // matrix, and the bounds must then be measured again.
    if (!useTransform && !useWorldSpace) {
        Matrix4x4 w2l = l2w.inverse();
        for (auto& v : out.vertices)
            v = w2l.MultiplyPoint3x4(v);
        out.RecalculateBounds();
    }
}

const Mesh* LineRenderer::renderMesh() const {
    return positions_.size() >= 2 ? mesh_.get() : nullptr;
}

void LineRenderer::OnWillRender(const Camera& camera) {
    // Baked in world space, because renderMatrix is the identity.
    if (positions_.size() >= 2) BakeMesh(*mesh_, camera, true);
}

}  // namespace engine
