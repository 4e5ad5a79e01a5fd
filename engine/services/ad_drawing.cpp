/*
 * Turns the state of a placeholder advertisement, or a banner's rectangle, into coloured quads,
 * triangles and text appended to a draw list. The public functions work from back to front through
 * small shape helpers, so the order of their calls is the stacking order. For the placeholder, the
 * geometry comes from its layout and the words and countdown from its timers. Nothing is
 * remembered between calls, so the picture follows the current state and screen size each time.
 */
#include "engine/services/ad_drawing.h"

#include <cmath>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace engine {

namespace {
// A vertex for untextured shapes: the texture coordinates stay zero because those shapes are added
// with a null texture.
Vertex2D V(Vector2 p, Color c) {
    return {p, {0, 0}, Color32::From(c)};
}

// Corners go round from the minimum corner along x first, the same order that the glyph quads in
// Text use.
void Box(DrawList2D& list, Rect r, Color c) {
    Vertex2D q[4] = {V({r.x, r.y}, c), V({r.xMax(), r.y}, c), V({r.xMax(), r.yMax()}, c),
                     V({r.x, r.yMax()}, c)};
    list.AddQuad(q, nullptr);
}

// A bar of `width` from a to b.
void Line(DrawList2D& list, Vector2 a, Vector2 b, float width, Color c) {
    // The bar is widened by n, the perpendicular of d scaled to half the width. From (0,0) to
    // (10,0) with width 2, n is (0,1), so the corners are (0,-1), (10,-1), (10,1) and (0,1).
    Vector2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Equal end points give no direction, and the divisions by len below would produce NaN.
    if (len <= 0.0f) return;
    Vector2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
    Vertex2D q[4] = {V(a - n, c), V(b - n, c), V(b + n, c), V(a + n, c)};
    list.AddQuad(q, nullptr);
}

// A fan of 32 triangles around a shared centre vertex: vertex 0 is the centre and 1 to 32 lie on
// the rim.
void Disc(DrawList2D& list, Vector2 centre, float radius, Color c) {
    constexpr int kSides = 32;
    Vertex2D v[kSides + 1];
    uint32_t idx[kSides * 3];
    v[0] = V(centre, c);
    for (int i = 0; i < kSides; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / kSides;
        v[i + 1] = V({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}, c);
        idx[i * 3] = 0;
        idx[i * 3 + 1] = static_cast<uint32_t>(i + 1);
        // The modulo closes the circle: side 0 joins rim vertices 1 and 2, while side 31 joins 32
        // back to 1.
        idx[i * 3 + 2] = static_cast<uint32_t>((i + 1) % kSides + 1);
    }
    list.AddTriangles(v, kSides + 1, idx, kSides * 3, nullptr);
}

// One line of bold text centred on `centre`, `size` pixels high.
void Text(DrawList2D& list, const std::string& text, float size, Vector2 centre, Color c) {
    std::shared_ptr<Font> font = Font::Default(true);
    // Returning before any layout keeps the shapes around the text drawable when no font is
    // loaded.
    if (!font || text.empty() || size < 1.0f) return;
    TextLayout layout;
    LayoutText(*font, text, size, 0.0f, 1.0f, layout);
    // The atlas is requested at a whole pixel size of at least 1; scale then stretches its glyphs
    // to the exact size. An atlas of 20 pixels drawn at 20.4 gives a scale of 1.02.
    const int pixels = std::max(1, static_cast<int>(std::lround(size)));
    const Font::Atlas& atlas = font->AtlasFor(pixels);
    const float scale = size / static_cast<float>(atlas.pixelSize);
    // Centres the span between ascent and descent, with descent negative below the baseline. An
    // ascent of 15 and a descent of -5 put the baseline 5 below the centre, so the text reaches 10
    // either way.
    const float baseline = centre.y - (font->Ascent(size) + font->Descent(size)) * 0.5f;
    const float left = centre.x - layout.width() * 0.5f;
    const Color32 colour = Color32::From(c);
    for (const PlacedGlyph& g : layout.glyphs) {
        auto it = atlas.glyphs.find(g.codepoint);
        // Glyphs missing from the atlas or without width, such as a space, draw nothing; the
        // others keep their places because positions come from the layout.
        if (it == atlas.glyphs.end() || it->second.x1 <= it->second.x0) continue;
        const Font::Glyph& q = it->second;
        const float x0 = left + g.x + q.x0 * scale, x1 = left + g.x + q.x1 * scale;
        const float y0 = baseline + q.y0 * scale, y1 = baseline + q.y1 * scale;
        Vertex2D quad[4] = {{{x0, y0}, {q.u0, q.v0}, colour},
                            {{x1, y0}, {q.u1, q.v0}, colour},
                            {{x1, y1}, {q.u1, q.v1}, colour},
                            {{x0, y1}, {q.u0, q.v1}, colour}};
        list.AddQuad(quad, atlas.texture);
    }
}

// What the countdown is for, at the bottom of the card.
std::string Caption(const AdPlaceholder& placeholder) {
    const bool rewarded = placeholder.info().format == AdFormat::Rewarded;
    // Tested before the countdown text, which would otherwise read "Reward in 0 s" once the time
    // is up.
    if (rewarded && placeholder.completed()) return "Reward granted";
    // Rounds up, so 2.3 seconds left reads 3. The small subtraction stops float noise just above a
    // whole number, such as 3.0000005, from showing as 4.
    const int seconds = static_cast<int>(std::ceil(placeholder.secondsLeft() - 1e-6f));
    if (rewarded) return "Reward in " + std::to_string(seconds) + " s";
    if (placeholder.canClose()) return "Tap X to go back";
    return "Back to the game in " + std::to_string(placeholder.secondsUntilClosable()) + " s";
}

// The corner: the seconds left in a ring, then a close cross.
void CornerControl(const AdPlaceholder& placeholder, DrawList2D& list, Rect b) {
    const Color white = Color::white();
    const Vector2 c = b.center();
    // The dark disc on top is slightly smaller, leaving a light ring 8% of the control's width
    // thick.
    Disc(list, c, b.width * 0.5f, Color(1, 1, 1, 0.9f));
    Disc(list, c, b.width * 0.42f, Color(0.12f, 0.12f, 0.16f, 1.0f));
    if (!placeholder.canClose()) {
        Text(list, std::to_string(placeholder.secondsUntilClosable()), b.height * 0.5f, c, white);
        return;
    }
    // Both strokes run from 32% to 68% of the control, which keeps the cross inside the ring.
    const float inset = b.width * 0.32f, thick = b.width * 0.11f;
    Line(list, {b.x + inset, b.y + inset}, {b.xMax() - inset, b.yMax() - inset}, thick, white);
    Line(list, {b.x + inset, b.yMax() - inset}, {b.xMax() - inset, b.y + inset}, thick, white);
}
}  // namespace

void DrawAdPlaceholder(const AdPlaceholder& placeholder, DrawList2D& list, float w, float h) {
    if (!placeholder.visible()) return;
    // Computed afresh from the given size, so a resized screen needs no other update.
    const auto l = placeholder.LayoutFor(w, h);
    // Opaque: a full-screen advertisement hides the game under it.
    Box(list, l.backdrop, Color(0.05f, 0.05f, 0.08f, 1.0f));
    const bool rewarded = placeholder.info().format == AdFormat::Rewarded;
    const Color card = rewarded ? Color(0.36f, 0.72f, 0.50f) : Color(0.36f, 0.56f, 0.88f);
    Box(list, l.panel, card);
    // Translucent black darkens whichever card colour lies beneath, so one value serves both
    // formats.
    Box(list, l.title, Color(0, 0, 0, 0.25f));
    const Color white = Color::white();
    Text(list, "Advertisement", l.title.height * 0.5f, l.title.center(), white);

    // A play sign in a ring in the middle of the card.
    const Vector2 c = l.panel.center();
    // Based on the shorter side so the sign fits tall and wide cards: a 300 by 500 card gives 45,
    // and a ring radius of 72.
    const float s = std::min(l.panel.width, l.panel.height) * 0.15f;
    Disc(list, c, s * 1.6f, Color(1, 1, 1, 0.25f));
    // The left edge is nearer the centre than the tip, which puts the triangle's centre of mass
    // almost in the middle of the disc.
    Vertex2D tri[3] = {V({c.x - s * 0.6f, c.y - s}, white), V({c.x + s, c.y}, white),
                       V({c.x - s * 0.6f, c.y + s}, white)};
    const uint32_t idx[3] = {0, 1, 2};
    list.AddTriangles(tri, 3, idx, 3, nullptr);
    // At 2.4 s below the centre the label clears the disc, whose edge is at 1.6 s.
    Text(list, rewarded ? "Rewarded video" : "Sponsored", l.title.height * 0.42f,
         {c.x, c.y - s * 2.4f}, white);
    Text(list, Caption(placeholder), l.title.height * 0.38f,
         {c.x, l.panel.y + l.title.height * 0.8f}, white);

    Box(list, l.countdown, Color(1, 1, 1, 0.25f));
    Rect fill = l.countdown;
    // Only the width shrinks, so the bar empties towards its left end over the pale track.
    fill.width *= l.countdownFill;
    Box(list, fill, Color(1.0f, 0.8f, 0.2f));
    CornerControl(placeholder, list, l.closeButton);
}

void DrawAdBanner(Rect rect, Color background, DrawList2D& list) {
    Box(list, rect, background);
    // The square takes 70% of the height: a banner 50 high has an inset of 7.5 and a side of 35.
    const float inset = rect.height * 0.15f;
    Box(list, {rect.x + inset, rect.y + inset, rect.height - 2 * inset, rect.height - 2 * inset},
        Color(1.0f, 0.8f, 0.2f));
    // Moved right by 0.4 of the height to make room for the square at the left.
    Text(list, "Advertisement", rect.height * 0.36f,
         {rect.center().x + rect.height * 0.4f, rect.center().y}, Color(1, 1, 1, 0.85f));
}

}  // namespace engine
