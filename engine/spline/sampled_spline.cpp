/*
 * Turns a percent into a distance, and lets the base spline's distance table find the matching
 * curve parameter and frame. This keeps equal percents equally far apart, however the control
 * points are spaced.
 */
#include "engine/spline/sampled_spline.h"

#include <algorithm>

namespace engine {

double SampledSpline::sampleStep() const {
    // 101 samples give 0.01; one sample or fewer gives 1, which avoids dividing by zero.
    return sampleCount > 1 ? 1.0 / static_cast<double>(sampleCount - 1) : 1.0;
}

float SampledSpline::PercentToDistance(double percent) const {
    return static_cast<float>(std::clamp(percent, 0.0, 1.0) * static_cast<double>(length()));
}

double SampledSpline::DistanceToPercent(float distance) const {
    float total = length();
    // A spline without length maps every distance to 0.
    return total > 0.0f ? std::clamp(static_cast<double>(distance) / total, 0.0, 1.0) : 0.0;
}

SplineSample SampledSpline::Evaluate(double percent) const {
    SplineSample s;
    s.percent = std::clamp(percent, 0.0, 1.0);
    s.distance = PercentToDistance(s.percent);
    SplineFrame f = GetFrameWorld(DistanceToParameter(s.distance));
    s.position = f.position;
    s.forward = f.forward;
    s.up = f.up;
    s.right = f.right;
    s.rotation = f.rotation;
    return s;
}

Vector3 SampledSpline::EvaluatePosition(double percent) const {
    return GetPointAtDistanceWorld(PercentToDistance(percent));
}

std::vector<SplineSample> SampledSpline::samples() const {
    std::vector<SplineSample> out;
    // A count below one still yields a single sample, at the start.
    int n = std::max(sampleCount, 1);
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.push_back(Evaluate(n > 1 ? static_cast<double>(i) / (n - 1) : 0.0));
    return out;
}

}  // namespace engine
