/*
 * Checks that a sampled spline spaces its samples evenly by distance travelled, on a bent spline
 * and on a straight one. Percent values run from 0 at the start to 1 at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/spline/sampled_spline.h"
#include "spline_fixture.h"

using namespace engine;
using spline_test::ExpectNear;
using spline_test::MakeSpline;
using spline_test::SplineTest;

TEST_F(SplineTest, PercentSamplesAreEvenByDistance) {
    // Points bunched at the start, so even parameters would not be even distances.
    auto* s = MakeSpline<SampledSpline>(
        "sampled", {{0, 0, 0}, {1, 0, 2}, {0, 0, 4}, {8, 0, 20}, {-6, 0, 40}, {0, 0, 60}});
    s->sampleCount = 41;
    // 41 samples enclose 40 intervals, so both ends get a sample.
    EXPECT_DOUBLE_EQ(s->sampleStep(), 1.0 / 40.0);
    std::vector<SplineSample> samples = s->samples();
    ASSERT_EQ(samples.size(), 41u);
    float step = s->length() / 40.0f;
    for (size_t i = 0; i < samples.size(); ++i) {
        // Converting to a parameter and back ties each sample to its place: number 10 must lie
        // 10/40 of the way along.
        float t = s->DistanceToParameter(samples[i].distance);
        EXPECT_NEAR(s->ParameterToDistance(t), step * i, 0.01f) << "sample " << i;
        ExpectNear(samples[i].position, s->GetPointWorld(t));
        // Each sample looks along the spline.
        ExpectNear(samples[i].rotation * Vector3::forward(), s->GetTangentWorld(t));
    }
    ExpectNear(samples.front().position, {0, 0, 0});
    ExpectNear(samples.back().position, {0, 0, 60});
}

TEST_F(SplineTest, PercentPositionsOnAStraightSplineAreEvenInSpace) {
    auto* s = MakeSpline<SampledSpline>("sampled", {{0, 0, 0}, {0, 0, 1}, {0, 0, 30}}, {0, 2, 0});
    s->sampleCount = 31;
    // The length is 30 in 30 steps, so sample k lies at z = k, although the middle point is at z =
    // 1.
    for (int k = 0; k <= 30; ++k)
        ExpectNear(s->EvaluatePosition(k * s->sampleStep()), {0, 2, static_cast<float>(k)}, 0.01f);
    // Percents beyond either end are clamped to it.
    ExpectNear(s->Evaluate(1.5).position, {0, 2, 30}, 0.01f);
    ExpectNear(s->Evaluate(-1.0).position, {0, 2, 0}, 0.01f);
    EXPECT_NEAR(s->DistanceToPercent(15.0f), 0.5, 1e-6);
}
