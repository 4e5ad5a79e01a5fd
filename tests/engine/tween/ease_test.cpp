/*
 * Checks the easing functions against a table of known values, their end points and their names,
 * then the keyframed AnimationCurve. The ease tests loop over the enum by number, while the curve
 * tests work out expected values by hand from keys and tangents. Keys are written as time, value,
 * incoming tangent and outgoing tangent.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/tween/curve.h"
#include "engine/tween/ease.h"

using namespace engine;

namespace {
// One row of the table: the ease, its input between 0 and 1, and the output expected there.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Reference values of the standard Penner curves.
const EaseCase kCases[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.13397460f},
    {Ease::OutCirc, 0.5f, 0.86602540f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, 0.0119694f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.9f, 0.988125f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};
}  // namespace

TEST(EaseTest, KnownValues) {
    for (const EaseCase& c : kCases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
}

// Walks the enum from 0 up to InOutBounce, which therefore has to stay the last value: an ease
// added after it would not be visited.
TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-5f) << EaseName(e);
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-5f) << EaseName(e);
    }
}

TEST(EaseTest, ParsesEveryNameBack) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_EQ(ParseEase(EaseName(e)), e);
    }
    EXPECT_EQ(ParseEase("OutQuad"), Ease::OutQuad);
    // Names match by exact case, and an unknown or empty name gives no value unless a fallback is
    // passed.
    EXPECT_FALSE(ParseEase("outquad").has_value());
    EXPECT_FALSE(ParseEase("").has_value());
    EXPECT_EQ(ParseEase("Wobble", Ease::InSine), Ease::InSine);
}

TEST(AnimationCurveTest, HermiteBetweenKeysAndClampedOutside) {
    // A bump from 0 up to 1 and back, flat at the top: the usual jump curve.
    AnimationCurve bump({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, 0}});
    // Outside the keys the nearest key's value holds, whatever its tangent.
    EXPECT_FLOAT_EQ(bump.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(bump.Evaluate(2), 0);
    // s = 0.5 in the first span: h00*0 + h10*m0 + h01*1 + h11*0 with m0 = 4 * 0.5.
    EXPECT_NEAR(bump.Evaluate(0.25f), 0.125f * 2.0f + 0.5f, 1e-5f);
    // The second half mirrors the first, so both quarter points give 0.75.
    EXPECT_NEAR(bump.Evaluate(0.75f), bump.Evaluate(0.25f), 1e-5f);

    AnimationCurve line = AnimationCurve::Linear(0, 2, 2, 6);
    // The value goes from 2 at time 0 to 6 at time 2, a slope of 2, so 0.5 gives 3.
    EXPECT_NEAR(line.Evaluate(0.5f), 3.0f, 1e-5f);
    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Flat tangents at both ends make 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-5f);
}

TEST(AnimationCurveTest, StepsOnInfiniteTangentAndKeepsKeysSorted) {
    AnimationCurve step({{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}});
    // The infinite outgoing tangent holds the first value right up to the next key, which takes
    // over exactly at its own time.
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 5);

    AnimationCurve c;
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(c.Evaluate(0.3f), 0);
    c.AddKey(1, 10);
    // AddKey returns the index where the key lands after sorting, so the earlier time goes in
    // front of the existing key.
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(0.5f, 2), 1);
    c.SmoothTangents(1, 0);
    // The slopes on either side of the middle key are 2 / 0.5 = 4 and 8 / 0.5 = 16; their mean is
    // 10.
    EXPECT_FLOAT_EQ(c.keys()[1].inTangent, 10.0f);
    EXPECT_FLOAT_EQ(c.duration(), 1.0f);
}
