/*
 * Paints small textures texel by texel on the CPU and wraps them in shared textures and materials.
 * The painters run on demand: the first call to an accessor builds its object, and later calls
 * return a reference to that same object. The atlas painter and the uv lookup are tied together by
 * one layout, in which the shape index is the column plus twice the row, so a change to one needs
 * the same change in the other.
 */
#include "engine/render/builtin_assets.h"

#include <cmath>

namespace engine::builtin {

namespace {
std::shared_ptr<Texture> MakeWhite() {
    auto t = std::make_shared<Texture>(1, 1);
    t->name = "White";
    t->Fill(Color::white());
    t->Apply();
    return t;
}

std::shared_ptr<Texture> MakeBlob() {
    const int n = 64;
    auto t = std::make_shared<Texture>(n, n);
    t->name = "ShadowBlob";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Texel centres are mapped to -1..1, so x = 0 gives about -0.984 and x = 63 about
            // 0.984, which keeps the blob symmetric.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            // Dark core, smooth fall-off to nothing at the rim.
            float a = 1.0f - Mathf::SmoothStep(0.0f, 1.0f, Mathf::Clamp01((d - 0.2f) / 0.8f));
            t->SetPixel(x, y, Color(0, 0, 0, d >= 1 ? 0 : a));
        }
    t->Apply();
    return t;
}

// Coverage of a disc of radius r at distance d, anti-aliased over `soft`.
float Disc(float d, float r, float soft) {
    // The ramp is centred on the edge, where coverage is exactly 0.5. With r = 0.46 and soft =
    // 0.03 it is full up to d = 0.445 and zero from 0.475.
    return Mathf::Clamp01((r - d) / soft + 0.5f);
}

Color Smiley(float u, float v) {
    float dx = u - 0.5f, dy = v - 0.5f;
    float d = std::sqrt(dx * dx + dy * dy);
    float face = Disc(d, 0.46f, 0.03f);
    if (face <= 0) return Color(0, 0, 0, 0);
    Color yellow(1.0f, 0.84f, 0.15f), dark(0.35f, 0.2f, 0.05f);
    float ink = 0;
    for (float ex : {0.35f, 0.65f}) {
        float ed = std::hypot(u - ex, v - 0.62f);
        // Taking the maximum rather than the sum keeps ink within 0..1 where features overlap.
        ink = std::max(ink, Disc(ed, 0.06f, 0.02f));
    }
    // The smile: a ring segment below the centre.
    float md = std::hypot(dx, dy + 0.02f);
    // The distance to a circle of radius 0.27 turns the disc test into a ring, and the dy limit
    // keeps just its lower arc.
    if (dy < -0.05f) ink = std::max(ink, Disc(std::fabs(md - 0.27f), 0.035f, 0.02f));
    float rim = Mathf::Clamp01((d - 0.42f) / 0.04f) * 0.5f;
    Color c = Color::Lerp(yellow, dark, std::max(ink, rim));
    c.a = face;
    return c;
}

Color Star(float u, float v) {
    float dx = u - 0.5f, dy = v - 0.5f;
    float d = std::sqrt(dx * dx + dy * dy);
    float ang = std::atan2(dy, dx);
    // Four long points and a soft glow.
    float spikes = std::pow(std::fabs(std::cos(ang * 2.0f)), 8.0f);
    // The cosine peaks on the four axis directions, where the radius reaches 0.48. On the
    // diagonals it is zero, leaving 0.12.
    float r = 0.12f + 0.36f * spikes;
    float core = Disc(d, r, 0.04f);
    float glow = std::exp(-d * d * 30.0f) * 0.8f;
    return Color(1, 1, 1, Mathf::Clamp01(std::max(core, glow)));
}

std::shared_ptr<Texture> MakeAtlas() {
    const int cell = 64, n = cell * 2;
    auto t = std::make_shared<Texture>(n, n);
    t->name = "ParticleAtlas";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Texel (70, 10) falls in column 1 of row 0, so it gets shape 1, and (10, 70) gets
            // shape 2.
            int shape = (y / cell) * 2 + (x / cell);
            float u = (x % cell + 0.5f) / cell, v = (y % cell + 0.5f) / cell;
            Color c;
            switch (shape) {
                case 0: {  // square with a thin soft edge
                    float e = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
                    c = Color(1, 1, 1, Mathf::Clamp01(e * 20.0f));
                    break;
                }
                case 1: {
                    float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
                    c = Color(1, 1, 1, 1.0f - Mathf::SmoothStep(0, 1, d));
                    break;
                }
                case 2:
                    c = Smiley(u, v);
                    break;
                default:
                    c = Star(u, v);
                    break;
            }
            t->SetPixel(x, y, c);
        }
    t->Apply();
    return t;
}
}  // namespace

const std::shared_ptr<Texture>& WhiteTexture() {
    static auto t = MakeWhite();
    return t;
}
const std::shared_ptr<Texture>& BlobTexture() {
    static auto t = MakeBlob();
    return t;
}
const std::shared_ptr<Texture>& ParticleAtlas() {
    static auto t = MakeAtlas();
    return t;
}

Rect ParticleCell(int shape) {
    // Out-of-range indices fall back to the nearest cell: -1 becomes 0 and 7 becomes 3.
    shape = Mathf::Clamp(shape, 0, 3);
    // Half a texel of margin keeps bilinear filtering inside the cell.
    const float m = 0.5f / 128.0f;
    return {(shape % 2) * 0.5f + m, (shape / 2) * 0.5f + m, 0.5f - 2 * m, 0.5f - 2 * m};
}

std::shared_ptr<Material> NewTransparentMaterial(std::shared_ptr<Texture> texture) {
    auto m = std::make_shared<Material>("unlit_transparent");
    m->renderQueue = 3000;
    if (texture) m->SetTexture("_MainTex", std::move(texture));
    return m;
}

const std::shared_ptr<Material>& ParticleMaterial() {
    // Callers share this one instance, so changing it affects every user; NewTransparentMaterial
    // gives a separate one.
    static auto m = [] {
        auto mat = NewTransparentMaterial(ParticleAtlas());
        mat->name = "Particles";
        return mat;
    }();
    return m;
}

}  // namespace engine::builtin
