/*
 * Builds a denser line by treating each coordinate as a curve over the point index, so point i
 * sits at time i. Each span between two points is then sampled at even steps of time, with the
 * number of steps taken from the span's straight length.
 */
#include "game/track/line_smoother.h"

#include <cmath>

#include "engine/tween/curve.h"

using engine::AnimationCurve;
using engine::Vector3;

std::vector<Vector3> LineSmoother::SmoothLine(const std::vector<Vector3>& inputPoints,
                                              float segmentSize) {
    // One curve per axis, keyed by point index, with automatic smooth tangents.
    AnimationCurve curves[3];
    const int n = static_cast<int>(inputPoints.size());
    for (int i = 0; i < n; ++i)
        for (int axis = 0; axis < 3; ++axis)
            curves[axis].AddKey(static_cast<float>(i), inputPoints[i][axis]);
    for (AnimationCurve& curve : curves)
        for (int k = 0; k < curve.length(); ++k)
            curve.SmoothTangents(k, 0.0f);

    std::vector<Vector3> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(inputPoints[i]);
        if (i >= n - 1) continue;
        // The division rounds down, so inner points lie no closer than segmentSize along the
        // straight line: a span of 10 with segments of 3 gives k = 3 and two inner points, at
        // times i + 1/3 and i + 2/3. A span of 5 gives k = 1 and none. segmentSize must be above
        // zero.
        const int k =
            static_cast<int>(Vector3::Distance(inputPoints[i], inputPoints[i + 1]) / segmentSize);
        for (int s = 1; k > 1 && s < k; ++s) {
            const float time =
                static_cast<float>(i) + static_cast<float>(s) / static_cast<float>(k);
            out.emplace_back(curves[0].Evaluate(time), curves[1].Evaluate(time),
                             curves[2].Evaluate(time));
        }
    }
    return out;
}
