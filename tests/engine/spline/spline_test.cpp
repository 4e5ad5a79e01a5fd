/*
 * Checks the spline itself: the curve through its control points, the mapping between distance and
 * parameter, the direction frame, and how edits to points reach cached results such as length and
 * version. Points are child transforms, and many tests move, hide or delete them directly and then
 * query the spline again with no refresh call between. Accuracy on a curved track is measured
 * against a separate fine polyline rather than the spline's own length code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/object.h"
#include "engine/spline/spline.h"
#include "spline_fixture.h"

using namespace engine;
using spline_test::ExpectNear;
using spline_test::MakeSpline;
using spline_test::SplineTest;

namespace {

// A winding 100 m-ish track with unevenly spaced points and some climb.
Spline* MakeWindingSpline() {
    return MakeSpline("winding", {{0, 0, 0},
                                  {3, 0, 12},
                                  {-6, 1, 20},
                                  {-4, 2, 37},
                                  {8, 2, 45},
                                  {10, 0, 52},
                                  {2, 0, 66},
                                  {-3, -1, 71},
                                  {0, 0, 90}});
}

// Distance along the curve at each of `steps` + 1 even parameters, measured
// on a fine polyline through the curve's own points.
std::vector<double> ReferenceDistances(const Spline& s, int steps) {
    // Doubles keep the sum accurate over hundreds of thousands of tiny segments; entry 0 stays 0.
    std::vector<double> d(steps + 1, 0.0);
    Vector3 prev = s.GetPoint(0.0f);
    for (int i = 1; i <= steps; ++i) {
        Vector3 p = s.GetPoint(static_cast<float>(i) / steps);
        d[i] = d[i - 1] + Vector3::Distance(prev, p);
        prev = p;
    }
    return d;
}

// Looks up the distance at t by interpolating between the two nearest table entries. The table
// needs at least two entries, since size() - 2 is unsigned.
double ReferenceAt(const std::vector<double>& ref, float t) {
    double s = t * (ref.size() - 1);
    // At t = 1 the index would be the last entry and i + 1 would run past the end. With 5 entries
    // s is 4, i becomes 3 and the fraction 1, which gives the last entry exactly.
    size_t i = std::min(static_cast<size_t>(s), ref.size() - 2);
    return ref[i] + (ref[i + 1] - ref[i]) * (s - i);
}

}  // namespace

TEST_F(SplineTest, CurvePassesThroughVisibleControlPointsInOrder) {
    Spline* s = MakeSpline("s", {{0, 0, 0}, {2, 0, 5}, {0, 0, 10}, {4, 1, 14}});
    std::vector<Transform*> points = s->controlPoints();
    ASSERT_EQ(points.size(), 4u);
    // Points sit at even steps of the parameter whatever their spacing: here 0, 1/3, 2/3 and 1.
    for (int i = 0; i < 4; ++i)
        ExpectNear(s->GetPoint(i / 3.0f), points[i]->localPosition());
    EXPECT_EQ(s->firstVisibleControlPoint(), points[0]);
    EXPECT_EQ(s->lastVisibleControlPoint(), points[3]);
}

TEST_F(SplineTest, HiddenControlPointsAreSkipped) {
    Spline* s = MakeSpline("s", {{0, 0, -5}, {0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    EXPECT_NEAR(s->length(), 25.0f, 1e-3f);
    // Taken while all four points are visible, so the hidden ones can still be reached by index.
    std::vector<Transform*> all = s->controlPoints();
    all[0]->gameObject()->SetActive(false);
    all[3]->gameObject()->SetActive(false);
    EXPECT_EQ(s->controlPointCount(), 2);
    EXPECT_EQ(s->firstVisibleControlPoint(), all[1]);
    EXPECT_EQ(s->lastVisibleControlPoint(), all[2]);
    // Only z = 0 to z = 10 is left of the former -5 to 20.
    EXPECT_NEAR(s->length(), 10.0f, 1e-3f);
}

TEST_F(SplineTest, DistanceOnAStraightLineIsExact) {
    // Uneven spacing: the parameter is not proportional to distance.
    Spline* s = MakeSpline("line", {{0, 0, 0}, {0, 0, 5}, {0, 0, 60}, {0, 0, 100}});
    EXPECT_NEAR(s->length(), 100.0f, 0.01f);
    // 4.99, 59 and 61 lie close to the inner points at 5 and 60, where the relation of parameter
    // to distance changes.
    for (float d : {0.0f, 0.5f, 4.99f, 17.0f, 59.0f, 61.0f, 99.5f, 100.0f})
        ExpectNear(s->GetPointAtDistance(d), {0, 0, d}, 0.01f);
}

TEST_F(SplineTest, DistanceToParameterWithinOneCentimetreOnACurvedTrack) {
    Spline* s = MakeWindingSpline();
    // 400000 steps over a little more than 100 units make each segment well under a thousandth of
    // a unit, far finer than the 0.01 tolerance.
    std::vector<double> ref = ReferenceDistances(*s, 400000);
    EXPECT_GT(ref.back(), 100.0);
    EXPECT_NEAR(s->length(), ref.back(), 0.01);
    for (float d = 0.0f; d <= s->length(); d += 0.37f) {
        float t = s->DistanceToParameter(d);
        // The polyline judges the parameter independently; the round trip alone would also pass if
        // both conversions were wrong in the same way.
        EXPECT_NEAR(ReferenceAt(ref, t), d, 0.01) << "at distance " << d;
        EXPECT_NEAR(s->ParameterToDistance(t), d, 0.01) << "round trip at " << d;
    }
}

TEST_F(SplineTest, DistanceToParameterIsClampedToTheSpline) {
    Spline* s = MakeWindingSpline();
    // Exact equality: out-of-range distances must give the end parameters themselves, not values
    // near them.
    EXPECT_EQ(s->DistanceToParameter(-3.0f), 0.0f);
    EXPECT_EQ(s->DistanceToParameter(s->length() + 10.0f), 1.0f);
    ExpectNear(s->GetPointAtDistance(s->length() + 10.0f), {0, 0, 90});
    EXPECT_NEAR(s->ParameterToDistance(1.0f), s->length(), 1e-3f);
}

TEST_F(SplineTest, MovingAControlPointUpdatesTheLength) {
    Spline* s = MakeSpline("s", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    EXPECT_NEAR(s->length(), 20.0f, 1e-3f);
    // Read after a length query, so the later increase comes from the move and not from the first
    // calculation.
    uint64_t before = s->version();
    Transform* last = s->lastVisibleControlPoint();
    // The move goes through the child transform, so the spline has to find out by itself that its
    // curve changed.
    last->SetLocalPosition({0, 0, 30});
    EXPECT_NEAR(s->length(), 30.0f, 1e-3f);
    EXPECT_GT(s->version(), before);
    // Two moves with no query between them are both seen.
    last->SetLocalPosition({0, 0, 35});
    last->SetLocalPosition({0, 0, 40});
    EXPECT_NEAR(s->length(), 40.0f, 1e-3f);
    // The object stands at the origin, so world and local agree here; the curve now runs from -10
    // to 40.
    s->SetControlPointWorldPosition(0, {0, 0, -10});
    EXPECT_NEAR(s->length(), 50.0f, 1e-3f);
}

TEST_F(SplineTest, WorldPositionOfControlPointIsTakenInTheSplinesSpace) {
    Spline* s = MakeSpline("s", {{0, 0, 0}, {0, 0, 10}}, {5, 0, 0});
    // The object is at x = 5, so world (5, 0, 20) becomes local (0, 0, 20).
    s->SetControlPointWorldPosition(s->lastVisibleControlPoint(), {5, 0, 20});
    ExpectNear(s->lastVisibleControlPoint()->localPosition(), {0, 0, 20});
    EXPECT_NEAR(s->length(), 20.0f, 1e-3f);
}

TEST_F(SplineTest, AddAndDeleteControlPoints) {
    Spline* s = MakeSpline("s", {{0, 0, 0}, {0, 0, 10}});
    Transform* added = s->AddControlPoint({0, 0, 25});
    EXPECT_EQ(s->lastVisibleControlPoint(), added);
    EXPECT_NEAR(s->length(), 25.0f, 1e-3f);
    s->DeleteControlPoint(s->firstVisibleControlPoint());
    EXPECT_EQ(s->controlPointCount(), 2);
    // No tick has run since the deletion, so the child must be gone at once; the loop below
    // depends on that to end.
    EXPECT_EQ(s->transform()->childCount(), 2);
    EXPECT_NEAR(s->length(), 15.0f, 1e-3f);
    while (s->transform()->childCount() > 0)
        s->DeleteControlPoint(s->transform()->GetChild(0));
    // A spline without points still answers: length 0 and the zero vector.
    EXPECT_EQ(s->length(), 0.0f);
    ExpectNear(s->GetPoint(0.5f), Vector3::zero());
}

TEST_F(SplineTest, FrameFollowsTheCurveAndTheSplineObject) {
    Spline* s = MakeSpline("s", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    ExpectNear(s->GetTangent(0.3f), Vector3::forward());
    ExpectNear(s->GetUp(0.3f), Vector3::up());
    ExpectNear(s->GetRight(0.3f), Vector3::right());
    ExpectNear(s->GetRotation(0.3f) * Vector3::forward(), Vector3::forward());

    s->transform()->SetPosition({1, 2, 3});
    // A quarter turn about y sends local forward to world +x, so the middle point (0, 0, 10) lands
    // at (1 + 10, 2, 3) and right becomes back.
    s->transform()->SetEulerAngles({0, 90, 0});
    ExpectNear(s->GetPointWorld(0.5f), {11, 2, 3});
    ExpectNear(s->GetTangentWorld(0.5f), Vector3::right());
    ExpectNear(s->GetRightWorld(0.5f), Vector3::back());
    ExpectNear(s->GetRotationWorld(0.5f) * Vector3::forward(), Vector3::right());
    // Local values do not move with the object.
    ExpectNear(s->GetPoint(0.5f), {0, 0, 10});
}

TEST_F(SplineTest, UpFollowsTheControlPointsRoll) {
    Spline* s = MakeSpline("s", {{0, 0, 0}, {0, 0, 10}});
    // Rolling the last point by 90 degrees about the direction of travel turns its up to the left;
    // halfway along, up should lean 45 degrees.
    s->lastVisibleControlPoint()->SetLocalEulerAngles({0, 0, 90});
    ExpectNear(s->GetUp(0.0f), Vector3::up());
    ExpectNear(s->GetUp(1.0f), Vector3::left());
    Vector3 mid = s->GetUp(0.5f);
    EXPECT_NEAR(mid.magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::up()), 45.0f, 0.5f);
    // The up direction stays across the tangent.
    EXPECT_NEAR(Vector3::Dot(mid, s->GetTangent(0.5f)), 0.0f, 1e-4f);
}

TEST_F(SplineTest, MovingTheSplineObjectKeepsItsShape) {
    Spline* s = MakeSpline("s", {{0, 0, 0}, {0, 0, 10}});
    uint64_t before = s->version();
    s->transform()->SetPosition({0, 5, 0});
    // The version counts changes to the local shape. Moving the object leaves it alone, while
    // world queries still follow the new position.
    EXPECT_EQ(s->version(), before);
    ExpectNear(s->GetPointAtDistanceWorld(5.0f), {0, 5, 5});
    s->lastVisibleControlPoint()->SetLocalPosition({0, 0, 12});
    EXPECT_GT(s->version(), before);
}
