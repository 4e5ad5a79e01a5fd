/*
 * Checks how a connection holds control points of separate splines together and lets one spline
 * lead into the next. Join builds the usual case, the end of one spline tied to the start of
 * another. A move can reach the partner in three ways: through the spline's own setter, through an
 * explicit Synchronize, or on the next tick when only the Transform was changed. The rest covers
 * which spline follows which, and what becomes of a connection when points are deleted, the
 * connection goes, or the whole track is copied.
 */
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_connection.h"
#include "spline_fixture.h"

using namespace engine;
using spline_test::ExpectNear;
using spline_test::MakeSpline;
using spline_test::SplineTest;

namespace {

// Joins a's end to b's start the way the level tools do.
SplineConnection* Join(Spline* a, Spline* b, bool syncPosition = true, bool syncRotation = true) {
    GameObject* go = GameObject::Create("Connection");
    auto* c = go->AddComponent<SplineConnection>();
    // The two points are the last of a and the first of b, and this is what makes b the
    // continuation of a. Joined at other ends, nextSpline() would give another answer.
    c->AddControlPoint(a->lastVisibleControlPoint());
    c->AddControlPoint(b->firstVisibleControlPoint());
    c->SetSyncAll(syncPosition, syncRotation);
    return c;
}

}  // namespace

TEST_F(SplineTest, ConnectionMovesTheJoinedPointWithTheMovedOne) {
    Spline* a = MakeSpline("a", {{0, 0, 0}, {0, 0, 10}});
    Spline* b = MakeSpline("b", {{0, 0, 11}, {0, 0, 20}});
    Join(a, b);
    // The step is only 0.001, so a sync that ignored tiny moves would fail here. The start of b
    // was at 11 and has to land on 10.001 as well.
    Vector3 target = a->lastVisibleControlPoint()->position() + Vector3(0, 0, 0.001f);
    a->SetControlPointWorldPosition(a->lastVisibleControlPoint(), target);
    ExpectNear(b->firstVisibleControlPoint()->position(), target, 1e-5f);
    // The length of b must follow its moved start: 20 - 10.001 = 9.999.
    EXPECT_NEAR(b->length(), 20.0f - 10.001f, 1e-3f);
}

TEST_F(SplineTest, ConnectionSwitchesArePerPoint) {
    Spline* a = MakeSpline("a", {{0, 0, 0}, {0, 0, 10}});
    Spline* b = MakeSpline("b", {{0, 0, 11}, {0, 0, 20}});
    SplineConnection* c = Join(a, b);
    // Switches position off for b's point alone; a's end can go to 12 while b's start stays at 11.
    c->SetSyncPosition(b->firstVisibleControlPoint(), false);
    a->SetControlPointWorldPosition(a->lastVisibleControlPoint(), {0, 0, 12});
    ExpectNear(b->firstVisibleControlPoint()->position(), {0, 0, 11});

    // Rotation sync still holds for the same point.
    a->lastVisibleControlPoint()->SetEulerAngles({0, 0, 30});
    // The rotation was set on the Transform, behind the spline's back, so the sync is asked for by
    // hand, with the turned point as the one to follow.
    c->Synchronize(a->lastVisibleControlPoint());
    EXPECT_NEAR(
        Quaternion::Angle(b->firstVisibleControlPoint()->rotation(), Quaternion::Euler(0, 0, 30)),
        0.0f, 0.1f);
}

TEST_F(SplineTest, ConnectionCatchesPointsMovedThroughTheirTransform) {
    Spline* a = MakeSpline("a", {{0, 0, 0}, {0, 0, 10}});
    Spline* b = MakeSpline("b", {{0, 0, 10}, {0, 0, 20}});
    Join(a, b);
    Runtime::Tick(1.0f / 60.0f);
    // Moves b's point, the second one added, so this also shows that the sync does not run from
    // the first point only.
    b->firstVisibleControlPoint()->SetPosition({1, 0, 10});
    Runtime::Tick(1.0f / 60.0f);
    ExpectNear(a->lastVisibleControlPoint()->position(), {1, 0, 10});
}

TEST_F(SplineTest, NextSplineComesFromTheConnectionOrTheNextField) {
    Spline* a = MakeSpline("a", {{0, 0, 0}, {0, 0, 10}});
    Spline* b = MakeSpline("b", {{0, 0, 10}, {0, 0, 20}});
    Spline* c = MakeSpline("c", {{0, 0, 20}, {0, 0, 30}});
    EXPECT_EQ(a->nextSpline(), nullptr);
    // The next field is the fallback while no connection holds the end of a. Once joined, the
    // connection wins over it.
    a->next = c;
    EXPECT_EQ(a->nextSpline(), c);
    SplineConnection* join = Join(a, b);
    EXPECT_EQ(a->nextSpline(), b);
    // Joined at b's start, not its end: b does not continue into a.
    EXPECT_EQ(b->nextSpline(), nullptr);
    EXPECT_EQ(SplineConnection::Of(b->firstVisibleControlPoint()), join);

    join->Delete();
    EXPECT_EQ(SplineConnection::Of(b->firstVisibleControlPoint()), nullptr);
    // The next field was left as it was during the join, so it counts again once the connection is
    // gone.
    EXPECT_EQ(a->nextSpline(), c);
}

TEST_F(SplineTest, DeletedControlPointLeavesItsConnection) {
    Spline* a = MakeSpline("a", {{0, 0, 0}, {0, 0, 10}});
    Spline* b = MakeSpline("b", {{0, 0, 10}, {0, 0, 20}});
    SplineConnection* join = Join(a, b);
    Transform* end = a->lastVisibleControlPoint();
    a->DeleteControlPoint(end);
    EXPECT_FALSE(join->Contains(end));
    // The connection stays, holding b's point alone.
    EXPECT_EQ(join->controlPoints().size(), 1u);
}

TEST_F(SplineTest, ACopiedTrackJoinsItsOwnSplinesOnly) {
    GameObject* track = GameObject::Create("Track");
    Spline* a = MakeSpline("a", {{0, 0, 0}, {0, 0, 10}});
    Spline* b = MakeSpline("b", {{0, 0, 10}, {0, 0, 20}});
    a->transform()->SetParent(&track->transform());
    b->transform()->SetParent(&track->transform());
    SplineConnection* join = Join(a, b);
    // The connection has to sit under the track like the splines, so that one Instantiate copies
    // all three and can point the copied connection at the copied points.
    join->transform()->SetParent(&track->transform());

    GameObject* copy = Instantiate(*track);
    auto* copyA = copy->transform().Find("a")->gameObject()->GetComponent<Spline>();
    auto* copyB = copy->transform().Find("b")->gameObject()->GetComponent<Spline>();
    auto* copyJoin =
        copy->transform().Find("Connection")->gameObject()->GetComponent<SplineConnection>();
    ASSERT_NE(copyJoin, join);
    // It has to be copyB, not b: a copied connection that still held the original points would
    // fail here.
    EXPECT_EQ(copyA->nextSpline(), copyB);
    EXPECT_EQ(SplineConnection::Of(copyB->firstVisibleControlPoint()), copyJoin);

    // The original's connection gone, the copy still holds its own points.
    Destroy(track);
    // Destroy takes effect at the end of a frame, so a tick has to pass before the original is
    // really gone.
    Runtime::Tick(1.0f / 60.0f);
    EXPECT_EQ(SplineConnection::Of(copyB->firstVisibleControlPoint()), copyJoin);
    EXPECT_EQ(copyA->nextSpline(), copyB);
}
