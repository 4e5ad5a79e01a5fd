#pragma once
// A spline evaluated by percent: 0 is the start, 1 the end, and equal steps
// of percent are equal steps of distance along the curve. `sampleCount`
// samples stand evenly from start to end; sampleStep() is the percent
// between two of them, so level data can count positions in samples.

#include <vector>

#include "engine/spline/spline.h"

namespace engine {

struct SplineSample {
    double percent = 0.0;
    float distance = 0.0f;  // from the start, world units along the curve
    Vector3 position;       // world
    Quaternion rotation;    // world, looking along the spline with its up
    Vector3 forward, up, right;
};

class SampledSpline : public Cloneable<SampledSpline, Spline> {
  public:
    int sampleCount = 100;

    // Percent between two adjacent samples: 1 / (sampleCount - 1).
    double sampleStep() const;
    // The spline at a percent (clamped to 0..1), exactly on the curve.
    SplineSample Evaluate(double percent) const;
    Vector3 EvaluatePosition(double percent) const;
    // Distance along the curve for a percent, and back.
    float PercentToDistance(double percent) const;
    double DistanceToPercent(float distance) const;
    // All samples, evenly spaced by distance.
    std::vector<SplineSample> samples() const;
};

}  // namespace engine
