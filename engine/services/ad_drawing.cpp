#include "engine/services/ad_drawing.h"

#include <cmath>

namespace engine {

namespace {
Vertex2D V(Vector2 p, Color c) {
    return {p, {0, 0}, Color32::From(c)};
}

void Box(DrawList2D& list, Rect r, Color c) {
    Vertex2D q[4] = {V({r.x, r.y}, c), V({r.xMax(), r.y}, c), V({r.xMax(), r.yMax()}, c),
                     V({r.x, r.yMax()}, c)};
    list.AddQuad(q, nullptr);
}

// A bar of `width` from a to b.
void Line(DrawList2D& list, Vector2 a, Vector2 b, float width, Color c) {
    Vector2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len <= 0.0f) return;
    Vector2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
    Vertex2D q[4] = {V(a - n, c), V(b - n, c), V(b + n, c), V(a + n, c)};
    list.AddQuad(q, nullptr);
}
}  // namespace

void DrawAdPlaceholder(const AdPlaceholder& placeholder, DrawList2D& list, float w, float h) {
    if (!placeholder.visible()) return;
    const auto l = placeholder.LayoutFor(w, h);
    Box(list, l.backdrop, Color(0.05f, 0.05f, 0.08f, 0.92f));
    const bool rewarded = placeholder.info().format == AdFormat::Rewarded;
    Box(list, l.panel, rewarded ? Color(0.55f, 0.8f, 0.6f) : Color(0.55f, 0.7f, 0.9f));

    // A play sign in the middle of the panel.
    const Vector2 c = l.panel.center();
    const float s = std::min(l.panel.width, l.panel.height) * 0.15f;
    const Color white = Color::white();
    Vertex2D tri[3] = {V({c.x - s * 0.6f, c.y - s}, white), V({c.x + s, c.y}, white),
                       V({c.x - s * 0.6f, c.y + s}, white)};
    const uint32_t idx[3] = {0, 1, 2};
    list.AddTriangles(tri, 3, idx, 3, nullptr);

    Box(list, l.countdown, Color(1, 1, 1, 0.25f));
    Rect fill = l.countdown;
    fill.width *= l.countdownFill;
    Box(list, fill, Color(1.0f, 0.8f, 0.2f));

    if (placeholder.canClose()) {
        const Rect b = l.closeButton;
        Box(list, b, Color(0.15f, 0.15f, 0.15f, 0.9f));
        const float inset = b.width * 0.28f, thick = b.width * 0.12f;
        Line(list, {b.x + inset, b.y + inset}, {b.xMax() - inset, b.yMax() - inset}, thick, white);
        Line(list, {b.x + inset, b.yMax() - inset}, {b.xMax() - inset, b.y + inset}, thick, white);
    }
}

void DrawAdBanner(Rect rect, Color background, DrawList2D& list) {
    Box(list, rect, background);
    const float inset = rect.height * 0.15f;
    Box(list, {rect.x + inset, rect.y + inset, rect.height - 2 * inset, rect.height - 2 * inset},
        Color(1.0f, 0.8f, 0.2f));
}

}  // namespace engine
