#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, each sorted by
// time, blended linearly (or held with Mode::Fixed). Trails and particles
// colour themselves with one.

#include <vector>

#include "engine/core/math.h"

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0;
};
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

class Gradient {
  public:
    enum class Mode { Blend, Fixed };

    Gradient() = default;
    // A two-key gradient from `a` at 0 to `b` at 1 (alpha included).
    static Gradient Of(Color a, Color b);

    Mode mode = Mode::Blend;
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);

    Color Evaluate(float t) const;

  private:
    std::vector<GradientColorKey> colorKeys_{{Color::white(), 0}, {Color::white(), 1}};
    std::vector<GradientAlphaKey> alphaKeys_{{1, 0}, {1, 1}};
};

// A piecewise-linear curve of (time, value) keys, sorted by time; empty means 1.
struct LinearCurve {
    std::vector<Vector2> keys;
    float Evaluate(float t) const;
};

}  // namespace engine
