/*
 * Builds rounded rectangles as triangle strips between concentric outlines, and cuts finished
 * meshes down to the part a fill covers. The shape builder lists up to four rings from the outside
 * in, gives them all the same number of points and joins neighbours index by index. The fill cut
 * is separate: it describes the kept area by half-planes and clips each triangle against them.
 * Both append to the mesh they are given, so new indices count from the vertices already there.
 */
#include "engine/ui/shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::shapes {

namespace {

// A negative distance grows the rectangle. Too large a distance collapses it to its centre instead
// of turning it inside out: width 10 inset by 6 gives width 0.
Rect Inset(Rect r, float d) {
    float w = std::max(r.width - 2 * d, 0.0f), h = std::max(r.height - 2 * d, 0.0f);
    return {r.center().x - w * 0.5f, r.center().y - h * 0.5f, w, h};
}

int SegmentsFor(float radius) {
    // About one segment for every 3 units of radius, so radius 12 gives 4. Zero segments still
    // leaves one point per corner.
    return radius <= 0.0f ? 0 : std::clamp(static_cast<int>(std::ceil(radius / 3.0f)), 2, 10);
}

// A rounded rectangle's outline, counter-clockwise from the bottom-left
// corner's arc; every call with the same `segs` gives the same point count,
// so outlines can be joined point to point.
void Outline(Rect r, float radius, int segs, std::vector<Vector2>& out) {
    out.clear();
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    const Vector2 centres[4] = {{r.x + radius, r.y + radius},
                                {r.xMax() - radius, r.y + radius},
                                {r.xMax() - radius, r.yMax() - radius},
                                {r.x + radius, r.yMax() - radius}};
    const float startDeg[4] = {180.0f, 270.0f, 0.0f, 90.0f};
    for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= segs; ++s) {
            // With no segments the fraction would be 0/0, so the single point takes the middle of
            // the arc instead.
            float a = (startDeg[c] + 90.0f * (segs ? float(s) / segs : 0.5f)) * Mathf::Deg2Rad;
            out.push_back(
                {centres[c].x + std::cos(a) * radius, centres[c].y + std::sin(a) * radius});
        }
    }
}

// One outline of the shape; alpha multiplies the colour there, 1 where the shape is opaque and 0
// where its soft edge ends.
struct Ring {
    Rect rect;
    float radius;
    float alpha;
};

}  // namespace

void AddRoundedRect(UIMesh& mesh, const RoundedRect& s, Color color, Rect uv) {
    const Rect r = s.rect;
    if (r.width <= 0 || r.height <= 0) return;
    const float f = std::max(s.feather, 0.0f), h = f * 0.5f;
    const float radius = std::clamp(s.radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    const bool solid = s.border <= 0.0f;
    if (solid && f == 0.0f && radius == 0.0f) return mesh.AddQuad(r, uv, color);

    // Outlines from the outside in; neighbours are joined by strips.
    Ring rings[4];
    int count = 0;
    // The soft edge straddles the true edge. A feather of 2 puts a transparent ring 1 unit outside
    // and the opaque ring 1 unit inside; without a feather the opaque ring lies on the edge
    // itself.
    if (f > 0) rings[count++] = {Inset(r, -h), radius + h, 0.0f};
    rings[count++] = {Inset(r, h), std::max(radius - h, 0.0f), 1.0f};
    if (!solid) {
        Rect inner = Inset(r, s.border);
        float innerRadius = std::max(radius - s.border, 0.0f);
        // The hole's edge is softened the same way in reverse. With border 4 and feather 2 on a
        // large enough rectangle, the opaque band runs from 1 to 3 units inside the edge and fades
        // to nothing at 5.
        rings[count++] = {Inset(inner, -h), innerRadius + h, 1.0f};
        if (f > 0) rings[count++] = {Inset(inner, h), std::max(innerRadius - h, 0.0f), 0.0f};
    }
    // One count, taken from the largest radius, serves all rings; the strips below pair point k
    // with point k and need equal counts.
    const int segs = SegmentsFor(radius + h);

    // The early return for empty rectangles keeps the divisors above zero. Points of the outer
    // feather ring map slightly outside uv: 1 unit left of a rectangle 100 wide lands 0.01 of the
    // uv width before its start.
    auto uvOf = [&](Vector2 p) {
        return Vector2{uv.x + (p.x - r.x) / r.width * uv.width,
                       uv.y + (p.y - r.y) / r.height * uv.height};
    };
    std::vector<Vector2> points;
    uint32_t previousFirst = 0;
    size_t n = 0;
    for (int i = 0; i < count; ++i) {
        Outline(rings[i].rect, rings[i].radius, segs, points);
        n = points.size();
        Color c = color.WithAlpha(color.a * rings[i].alpha);
        uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        for (Vector2 p : points)
            mesh.AddVertex(p, uvOf(p), c);
        if (i > 0) {
            for (uint32_t k = 0; k < n; ++k) {
                // The modulo joins the last point back to the first and closes the strip.
                uint32_t k2 = static_cast<uint32_t>((k + 1) % n);
                mesh.AddTriangle(previousFirst + k, previousFirst + k2, first + k2);
                mesh.AddTriangle(previousFirst + k, first + k2, first + k);
            }
        }
        previousFirst = first;
    }
    if (solid) {
        // The innermost outline is convex, so a fan around the centre fills it. A hollow shape
        // skips this and keeps its hole.
        uint32_t centre = mesh.AddVertex(r.center(), uvOf(r.center()), color);
        for (uint32_t k = 0; k < n; ++k)
            mesh.AddTriangle(centre, previousFirst + k, previousFirst + (k + 1) % n);
    }
}

namespace {

// s(p) = a x + b y + c; the kept side is s >= 0.
struct HalfPlane {
    float a, b, c;
    float operator()(Vector2 p) const { return a * p.x + b * p.y + c; }
};

UIVertex LerpVertex(const UIVertex& u, const UIVertex& v, float t) {
    return {Vector2::LerpUnclamped(u.position, v.position, t),
            Vector2::LerpUnclamped(u.uv, v.uv, t), Color::LerpUnclamped(u.color, v.color, t)};
}

struct ClipVertex {
    UIVertex v;
    int source;  // index in the input mesh; -1 for a vertex made by a cut
};

// Clips a triangle by convex half-planes and appends what is left as a fan;
// vertices of the input that survive are shared through `remap`.
void ClipTriangle(const UIMesh& in, const uint32_t idx[3], const HalfPlane* planes, int planeCount,
                  std::vector<int>& remap, UIMesh& out) {
    // The buffers keep their capacity between triangles to save allocations; their contents mean
    // nothing from one call to the next.
    static thread_local std::vector<ClipVertex> poly, next;
    poly.clear();
    for (int k = 0; k < 3; ++k)
        poly.push_back({in.vertices[idx[k]], static_cast<int>(idx[k])});
    for (int p = 0; p < planeCount && !poly.empty(); ++p) {
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const ClipVertex& a = poly[i];
            const ClipVertex& b = poly[(i + 1) % poly.size()];
            // Walks the polygon's edges, keeping corners on the kept side and adding a vertex
            // where an edge crosses the line. Distances 3 and -1 cut at t = 3 / 4. The signs
            // differ at a cut, so the divisor cannot be zero. A point exactly on the line counts
            // as kept.
            float sa = planes[p](a.v.position), sb = planes[p](b.v.position);
            if (sa >= 0) next.push_back(a);
            if ((sa >= 0) != (sb >= 0)) next.push_back({LerpVertex(a.v, b.v, sa / (sa - sb)), -1});
        }
        poly.swap(next);
    }
    // Pieces that only touch the kept side (at a wedge's centre) have no area.
    float area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i].v.position, b = poly[(i + 1) % poly.size()].v.position;
        // The shoelace sum gives twice the signed area; only its size matters, so either winding
        // passes.
        area += a.x * b.y - b.x * a.y;
    }
    if (poly.size() < 3 || std::fabs(area) < 1e-6f) return;
    static thread_local std::vector<uint32_t> ids;
    ids.clear();
    for (const ClipVertex& c : poly) {
        // An input vertex already copied for an earlier triangle is reused. Vertices made by a cut
        // have no source and are added anew for each triangle.
        if (c.source >= 0 && remap[c.source] >= 0) {
            ids.push_back(static_cast<uint32_t>(remap[c.source]));
            continue;
        }
        out.vertices.push_back(c.v);
        ids.push_back(static_cast<uint32_t>(out.vertices.size() - 1));
        if (c.source >= 0) remap[c.source] = static_cast<int>(ids.back());
    }
    // Clipping a triangle by half-planes leaves a convex polygon, so a fan from its first corner
    // covers it; four corners give two triangles.
    for (size_t i = 1; i + 1 < ids.size(); ++i)
        out.AddTriangle(ids[0], ids[i], ids[i + 1]);
}

void ClipMesh(const UIMesh& in, const HalfPlane* planes, int planeCount, UIMesh& out) {
    // Maps input vertices to output ones, -1 until copied. It starts afresh on each call, so
    // radial wedges do not share vertices with each other.
    std::vector<int> remap(in.vertices.size(), -1);
    for (size_t i = 0; i + 2 < in.indices.size(); i += 3)
        ClipTriangle(in, &in.indices[i], planes, planeCount, remap, out);
}

void CopyMesh(const UIMesh& in, UIMesh& out) {
    // Taken before the insert, so that the copied indices point at the copied vertices and not at
    // those already in the output.
    uint32_t base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), in.vertices.begin(), in.vertices.end());
    for (uint32_t i : in.indices)
        out.indices.push_back(base + i);
}

}  // namespace

void ClipToFill(const UIMesh& in, UIMesh& out, const Fill& fill, Rect r) {
    // Set before the early returns, so an empty fill still carries the texture over.
    out.texture = in.texture;
    const float amount = Mathf::Clamp01(fill.amount);
    if (amount <= 0.0f) return;
    if (amount >= 1.0f) return CopyMesh(in, out);
    if (fill.method == FillMethod::Horizontal) {
        // Origin 1 measures from the right edge, other values from the left. At x 0, width 100 and
        // amount 0.25 that keeps x >= 75 or x <= 25.
        HalfPlane p = fill.origin == 1 ? HalfPlane{1, 0, -(r.xMax() - amount * r.width)}
                                       : HalfPlane{-1, 0, r.x + amount * r.width};
        return ClipMesh(in, &p, 1, out);
    }
    if (fill.method == FillMethod::Vertical) {
        HalfPlane p = fill.origin == 1 ? HalfPlane{0, 1, -(r.yMax() - amount * r.height)}
                                       : HalfPlane{0, -1, r.y + amount * r.height};
        return ClipMesh(in, &p, 1, out);
    }
    // Radial: the swept angle in wedges of at most 90 degrees, each convex.
    const float hw = std::max(r.width * 0.5f, 1e-6f), hh = std::max(r.height * 0.5f, 1e-6f);
    const Vector2 c = r.center();
    const float startDeg[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    float start = startDeg[std::clamp(fill.origin, 0, 3)];
    float sweep = amount * 360.0f;
    // Angles grow counter-clockwise, so a clockwise fill ends at the start angle instead of
    // beginning there. A quarter from the bottom covers -180 to -90 clockwise, and -90 to 0
    // otherwise.
    float lo = fill.clockwise ? start - sweep : start;
    float hi = lo + sweep;
    // Two half-planes can only bound a convex wedge, hence the steps: amount 0.6 sweeps 216
    // degrees as 90, 90 and 36. The small margin stops rounding from adding a sliver at the end.
    for (float a0 = lo; a0 < hi - 1e-4f; a0 += 90.0f) {
        float a1 = std::min(a0 + 90.0f, hi);
        Vector2 d0{std::cos(a0 * Mathf::Deg2Rad), std::sin(a0 * Mathf::Deg2Rad)};
        Vector2 d1{std::cos(a1 * Mathf::Deg2Rad), std::sin(a1 * Mathf::Deg2Rad)};
        // cross(d0, q) >= 0 and cross(q, d1) >= 0, q the point in the
        // rectangle's unit space around its centre.
        HalfPlane planes[2];
        // Dividing by the half sizes measures angles in the rectangle's proportions, so 45 degrees
        // points at the corner even when it is not square.
        planes[0].a = -d0.y / hw;
        planes[0].b = d0.x / hh;
        planes[1].a = d1.y / hw;
        planes[1].b = -d1.x / hh;
        for (HalfPlane& p : planes)
            p.c = -p.a * c.x - p.b * c.y;
        ClipMesh(in, planes, 2, out);
    }
}

}  // namespace engine::shapes
