/*
 * Evaluates keyed colour gradients and linear curves by finding the keys around a time and
 * blending between them. SetKeys sorts the keys and leaves neither list empty, which Evaluate
 * relies on when it reads the front key.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace engine {

Gradient Gradient::Of(Color a, Color b) {
    Gradient g;
    // Alpha needs its own keys because Evaluate overwrites the alpha of the colour keys.
    g.SetKeys({{a, 0}, {b, 1}}, {{a.a, 0}, {b.a, 1}});
    return g;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    // A stable sort keeps keys with equal times in the caller's order, so two keys at one time
    // make a predictable hard step.
    std::stable_sort(colors.begin(), colors.end(),
                     [](const auto& x, const auto& y) { return x.time < y.time; });
    std::stable_sort(alphas.begin(), alphas.end(),
                     [](const auto& x, const auto& y) { return x.time < y.time; });
    if (colors.empty()) colors.push_back({Color::white(), 0});
    if (alphas.empty()) alphas.push_back({1, 0});
    colorKeys_ = std::move(colors);
    alphaKeys_ = std::move(alphas);
}

namespace {
// Index of the last key at or before t, and the blend towards the next one.
template <typename Keys>
void Locate(const Keys& keys, float t, size_t& i, float& f) {
    i = 0;
    // With keys at 0, 0.5 and 1, t = 0.6 gives i = 1 and f = 0.2. Past the last key f stays 0, so
    // a positive f guarantees that key i + 1 exists.
    while (i + 1 < keys.size() && keys[i + 1].time <= t)
        ++i;
    f = 0;
    if (i + 1 < keys.size() && t > keys[i].time) {
        float span = keys[i + 1].time - keys[i].time;
        f = span > 0 ? (t - keys[i].time) / span : 1.0f;
    }
}
}  // namespace

Color Gradient::Evaluate(float t) const {
    t = Mathf::Clamp01(t);
    size_t i;
    float f;
    Color c;
    if (t <= colorKeys_.front().time) {
        c = colorKeys_.front().color;
    } else {
        Locate(colorKeys_, t, i, f);
        c = colorKeys_[i].color;
        if (mode == Mode::Blend && f > 0) c = Color::LerpUnclamped(c, colorKeys_[i + 1].color, f);
    }
    float a;
    if (t <= alphaKeys_.front().time) {
        a = alphaKeys_.front().alpha;
    } else {
        Locate(alphaKeys_, t, i, f);
        a = alphaKeys_[i].alpha;
        if (mode == Mode::Blend && f > 0) a += (alphaKeys_[i + 1].alpha - a) * f;
    }
    c.a = a;
    return c;
}

float LinearCurve::Evaluate(float t) const {
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].x) {
            float span = keys[i].x - keys[i - 1].x;
            float f = span > 0 ? (t - keys[i - 1].x) / span : 1.0f;
            return Mathf::LerpUnclamped(keys[i - 1].y, keys[i].y, f);
        }
    return keys.back().y;
}

}  // namespace engine
