/*
 * Checks that LineSmoother::SmoothLine keeps the control points and adds evenly counted inner
 * points between them. A span gets int(length / segment) segments, and one segment at the least,
 * so the expected output size can be worked out span by span.
 */
#include "game/track/line_smoother.h"

#include <gtest/gtest.h>

using engine::Vector3;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(LineSmootherTest, InnerPointCountFollowsSpanLengthOverSegmentSize) {
    struct Case {
        float span, segment;
        size_t points;
    } cases[] = {
        {1.0f, 0.15f, 7},   // 6 segments: 5 inner points
        {0.25f, 0.15f, 2},  // one segment: no inner points
        {0.5f, 0.25f, 3},   // two segments: one inner point
        {0.1f, 0.15f, 2},   // shorter than a segment
    };
    for (const Case& c : cases) {
        const auto out = LineSmoother::SmoothLine({{0, 0, 0}, {0, 0, c.span}}, c.segment);
        EXPECT_EQ(out.size(), c.points) << c.span << " / " << c.segment;
    }
}

TEST(LineSmootherTest, StraightSpanIsDividedEvenly) {
    const auto out = LineSmoother::SmoothLine({{0, 0, 0}, {0, 0, 1}}, 0.15f);
    ASSERT_EQ(out.size(), 7u);
    for (int s = 0; s <= 6; ++s)
        ExpectNear(out[s], {0, 0, s / 6.0f});
}

TEST(LineSmootherTest, LinePassesThroughEveryControlPointInOrder) {
    const std::vector<Vector3> control = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {2.1f, 0, 1}, {4, 2, 2}};
    const float segment = 0.2f;
    const auto out = LineSmoother::SmoothLine(control, segment);
    size_t at = 0;
    for (size_t i = 0; i < control.size(); ++i) {
        ASSERT_LT(at, out.size());
        // Control points are compared exactly, without a tolerance: smoothing must not move them.
        EXPECT_EQ(out[at], control[i]) << "control point " << i;
        if (i + 1 == control.size()) break;
        // From {1, 1, 0} to {2, 0, 1} is 1.73, which gives 8 segments and 7 inner points. The span
        // of 0.1 gives k = 0, where k - 1 would wrap to a huge size_t without the check below.
        const int k = static_cast<int>(Vector3::Distance(control[i], control[i + 1]) / segment);
        const size_t inner = k > 1 ? static_cast<size_t>(k - 1) : 0;
        // Inner points stay near the span: a smooth curve, not a detour.
        for (size_t s = 1; s <= inner; ++s) {
            // On the straight span this sum equals the span's length, and it grows as the point
            // strays sideways.
            const float toEnds = Vector3::Distance(out[at + s], control[i]) +
                                 Vector3::Distance(out[at + s], control[i + 1]);
            EXPECT_LT(toEnds, 1.5f * Vector3::Distance(control[i], control[i + 1]));
        }
        // Steps over this control point and its inner points to the next control point.
        at += 1 + inner;
    }
    // The index rests on the last control point, so this also catches surplus points at the end.
    EXPECT_EQ(at + 1, out.size());
}

TEST(LineSmootherTest, EmptyAndSinglePointInputs) {
    EXPECT_TRUE(LineSmoother::SmoothLine({}, 0.15f).empty());
    const auto one = LineSmoother::SmoothLine({{1, 2, 3}}, 0.15f);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], Vector3(1, 2, 3));
}
