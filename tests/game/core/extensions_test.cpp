/*
 * Checks the shuffle, the text and time utilities, the quaternion damping and the curve functions
 * against results that can be worked out by hand. Most cases are pure calls with fixed inputs. The
 * shuffle and the timestamps depend on chance and on the clock, so they are checked by properties
 * and tolerances. Only the damping test needs the engine runtime, whose frame step it reads, so it
 * resets the runtime before and after itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/track/extensions.h"

using namespace HC::Core;
using engine::Quaternion;
using engine::Vector3;

TEST(ExtensionsTest, ShuffleIsAPermutationAndLeavesTinyListsAlone) {
    std::vector<int> empty, one{7};
    Extensions::Shuffle(empty);
    Extensions::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});

    // A shuffle may by chance return the order it was given, so up to three attempts are made and
    // one changed order is enough. The attempts pass false, true, false as the second argument,
    // but the loop ends at the first change.
    std::vector<int> list(50);
    std::iota(list.begin(), list.end(), 0);
    bool moved = false;
    for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
        auto copy = list;
        Extensions::Shuffle(copy, attempt % 2 == 1);
        moved = copy != list;
        // The list started in ascending order, so sorting the copy must give it back exactly; a
        // lost or doubled element would show here.
        std::sort(copy.begin(), copy.end());
        EXPECT_EQ(copy, list);
    }
    EXPECT_TRUE(moved);
}

TEST(UtilitiesTest, SpacesSuffixesAndTimeStamps) {
    // The flag decides whether a run of capitals is split from the word after it: "HTMLPage"
    // becomes "HTML Page" with it and stays whole without it. A space already present is not
    // doubled, and blank text comes back empty.
    struct Case {
        const char* in;
        bool acronyms;
        const char* out;
    } cases[] = {{"VerySkinny", true, "Very Skinny"},
                 {"HTMLPage", true, "HTML Page"},
                 {"HTMLPage", false, "HTMLPage"},
                 {"A", false, "A"},
                 {"   ", true, ""},
                 {"", false, ""},
                 {"Very Fat", true, "Very Fat"}};
    for (auto& c : cases)
        EXPECT_EQ(Utilities::AddSpacesToSentence(c.in, c.acronyms), c.out) << c.in;

    EXPECT_EQ(Utilities::ReturnIntegerSuffix(1), "ST");
    EXPECT_EQ(Utilities::ReturnIntegerSuffix(2), "ND");
    EXPECT_EQ(Utilities::ReturnIntegerSuffix(3), "RD");
    // Only exactly 1, 2 and 3 have their own suffix; 21 and 22 take "TH" as well.
    for (int n : {0, -1, 4, 11, 21, 22})
        EXPECT_EQ(Utilities::ReturnIntegerSuffix(n), "TH");

    double now = Utilities::GetTimestamp();
    EXPECT_GT(now, 1.7e9);  // after 2023
    // The stamp goes through text and back, and the clock runs on between the calls, hence the
    // tolerance of one second.
    EXPECT_NEAR(Utilities::SecondsPassedFromTimestamp(Utilities::TimestampToString(now - 30)), 30,
                1.0);
    std::string comma = Utilities::TimestampToString(now - 10);
    // A decimal comma must read the same as a decimal point.
    std::replace(comma.begin(), comma.end(), '.', ',');
    EXPECT_NEAR(Utilities::SecondsPassedFromTimestamp(comma), 10, 1.0);
    // Text that is no stamp gives -1.
    EXPECT_EQ(Utilities::SecondsPassedFromTimestamp("yesterday"), -1.0f);
    EXPECT_EQ(Utilities::SecondsPassedFromTimestamp(""), -1.0f);
    // Only plain decimal numbers are stamps.
    for (const char* odd : {"0x1p30", "inf", "nan", "INF", "1e9", " 12", "-5", "1.2.3", ".", "+7"})
        EXPECT_EQ(Utilities::SecondsPassedFromTimestamp(odd), -1.0f) << odd;
}

TEST(UtilitiesTest, QuaternionSmoothDampTakesTheShortWayAndHoldsOnZeroStep) {
    engine::Runtime::ResetForTests();
    Quaternion rot = Quaternion::Euler(0, 10, 0);
    Quaternion deriv{0, 0, 0, 0};
    Quaternion same =
        Utilities::QuaternionSmoothDamp(rot, Quaternion::Euler(0, 90, 0), deriv, 0.2f);
    EXPECT_EQ(same.x, rot.x);
    EXPECT_EQ(same.w, rot.w);  // no frame has run: the step is zero

    engine::Runtime::Tick(1 / 60.f);
    Quaternion target = Quaternion::Euler(0, 40, 0);
    // Negating all four components leaves the rotation unchanged but puts it on the far side of
    // the quaternion sphere. Damping straight towards these numbers would go the long way round.
    Quaternion farSide{-target.x, -target.y, -target.z, -target.w};  // the same rotation
    Quaternion current = rot;
    // The step stays at the one ticked frame, so 120 calls cover 2 s, twenty times the smoothing
    // time of 0.1 s.
    for (int i = 0; i < 120; ++i)
        current = Utilities::QuaternionSmoothDamp(current, farSide, deriv, 0.1f);
    EXPECT_LT(Quaternion::Angle(current, target), 1.0f);
    engine::Runtime::ResetForTests();
}

TEST(GraphicFunctionsTest, CurvePoints) {
    Vector3 p0(0, 0, 0), c0(1, 2, 0), p1(2, 0, 0);
    EXPECT_EQ(GraphicFunctions::GetQuadraticCoordinates(p0, c0, p1, 0), p0);
    EXPECT_EQ(GraphicFunctions::GetQuadraticCoordinates(p0, c0, p1, 1), p1);
    // At 0.5 the weights are 0.25, 0.5 and 0.25: x = 0.5 * 1 + 0.25 * 2 = 1 and y = 0.5 * 2 = 1.
    Vector3 mid = GraphicFunctions::GetQuadraticCoordinates(p0, c0, p1, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 1.0f);
    EXPECT_FLOAT_EQ(mid.y, 1.0f);

    // The curve runs from b to c, while a and d only shape it. Halfway the weights are -1, 9, 9
    // and -1 sixteenths: x = (1 + 0 + 9 - 2) / 16 = 0.5 and y = (9 - 1) / 16 = 0.5.
    Vector3 a(-1, 0, 0), b(0, 0, 0), c(1, 1, 0), d(2, 1, 0);
    EXPECT_EQ(GraphicFunctions::GetCatmullRomPosition(0, a, b, c, d), b);
    Vector3 end = GraphicFunctions::GetCatmullRomPosition(1, a, b, c, d);
    EXPECT_NEAR(end.x, c.x, 1e-6);
    EXPECT_NEAR(end.y, c.y, 1e-6);
    Vector3 half = GraphicFunctions::GetCatmullRomPosition(0.5f, a, b, c, d);
    EXPECT_NEAR(half.x, 0.5f, 1e-6);
    EXPECT_NEAR(half.y, 0.5f, 1e-6);
}
