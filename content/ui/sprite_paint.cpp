/*
 * Turns shapes given as distance functions into textures. The D functions return pixels to the
 * edge, negative inside, so callers can join shapes with a minimum and grow them by subtracting.
 * Paint only stores the layers with a new texture; Draw runs over its pixels later, when the
 * texture asks for them.
 */
#include "content/ui/sprite_paint.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Content::Sprites {

using engine::Color;
using engine::Vector2;

float DCircle(Vector2 p, Vector2 c, float r) {
    return Vector2::Distance(p, c) - r;
}
// The box is shrunk by the radius, measured, then grown back, which rounds the corners. At the
// centre of a box with half size 40 x 32 and radius 10, dx is -30 and dy is -22, giving -22 - 10 =
// -32, the distance to the nearest side.
float DBox(Vector2 p, Vector2 c, Vector2 half, float radius) {
    const float dx = std::fabs(p.x - c.x) - half.x + radius;
    const float dy = std::fabs(p.y - c.y) - half.y + radius;
    const float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f) - radius;
}
// A capsule between a and b.
float DSegment(Vector2 p, Vector2 a, Vector2 b, float r) {
    const Vector2 pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
    // Clamping keeps the nearest point between the ends, which makes them round. `a` and `b` must
    // differ, as their squared distance is the divisor.
    const float h = std::clamp(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba), 0.0f, 1.0f);
    return Vector2::Distance(pa, Vector2{ba.x * h, ba.y * h}) - r;
}
// A convex or star polygon by its corners, through the crossing rule.
float DPolygon(Vector2 p, const std::vector<Vector2>& v) {
    float d = 1e9f;
    bool inside = false;
    // `j` trails `i` and starts at the last corner, so the closing edge is counted too. With no
    // corners the loop is skipped and the point counts as far outside.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, DSegment(p, v[j], v[i], 0));
        // Only edges with ends on different sides of p.y pass, so a level edge never reaches the
        // division.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

namespace {
// Draws the layers bottom to top with a one-pixel soft edge.
void Draw(engine::Texture& texture, const std::vector<Layer>& layers) {
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Vector2 p{x + 0.5f, y + 0.5f};
            Color out{1, 1, 1, 0};
            for (const Layer& layer : layers) {
                // Coverage falls from 1 at half a pixel inside to 0 at half a pixel outside; on
                // the edge it is 0.5.
                const float cover = std::clamp(0.5f - layer.distance(p), 0.0f, 1.0f);
                const float a = layer.color.a * cover;
                // Also keeps `alpha` above zero for the divisions below.
                if (a <= 0) continue;
                const float keep = out.a * (1 - a);
                const float alpha = a + keep;
                out = {(layer.color.r * a + out.r * keep) / alpha,
                       (layer.color.g * a + out.g * keep) / alpha,
                       (layer.color.b * a + out.b * keep) / alpha, alpha};
            }
            texture.SetPixel(x, y, out);
        }
}
}  // namespace

// Painted when first drawn or read: headless, nothing is.
UISprite Paint(const std::string& name, const std::vector<Layer>& layers) {
    auto texture = std::make_shared<engine::Texture>(kSize, kSize);
    texture->name = name;
    texture->PaintOnFirstUse([layers](engine::Texture& t) { Draw(t, layers); });
    return texture;
}

// Outer and inner corners alternate, starting with an outer one straight above the centre. Five
// points give ten corners, 36 degrees apart.
std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner, int points) {
    std::vector<Vector2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 ? inner : outer;
        const float a = kPi / 2 + i * kPi / points;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}

}  // namespace Content::Sprites
