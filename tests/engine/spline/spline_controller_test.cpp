/*
 * Sends a spline controller along three splines laid end to end and checks which spline it is on,
 * how far along it is and what its end event reports. The fixture builds the track and logs each
 * end event; tests then move the controller by ticking the runtime or by calling Advance directly.
 * Expected positions come from the splines' own queries, so the controller is compared with the
 * curve it claims to follow.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_connection.h"
#include "engine/spline/spline_controller.h"
#include "spline_fixture.h"

using namespace engine;
using spline_test::ExpectNear;
using spline_test::MakeSpline;
using spline_test::SplineTest;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Ties a's last visible point to b's first one. Both splines need their points already, and the
// order of the arguments sets the direction of travel.
void Join(Spline* a, Spline* b) {
    auto* c = GameObject::Create("Connection")->AddComponent<SplineConnection>();
    c->AddControlPoint(a->lastVisibleControlPoint());
    c->AddControlPoint(b->firstVisibleControlPoint());
    c->SetSyncAll(true, true);
}

struct Record {
    Spline* spline;
    float distance;
    // Read from the controller while the handler runs, because its distance keeps changing
    // afterwards.
    float controllerDistance;
};

// Reads the controller's object in a plain game component's Update.
class Reader : public Component {
  public:
    void Update() override { seen = transform()->position(); }
    Vector3 seen;
};

class ControllerTest : public SplineTest {
  protected:
    void SetUp() override {
        SplineTest::SetUp();
        // Each spline starts where the one before it ends: b at (0, 0, 20) and c at (14, 0, 36).
        a = MakeSpline("a", {{0, 0, 0}, {0, 0, 20}});
        b = MakeSpline("b", {{0, 0, 20}, {0, 0, 28}, {6, 0, 34}, {14, 0, 36}});
        c = MakeSpline("c", {{14, 0, 36}, {24, 0, 36}});
        Join(a, b);
        Join(b, c);
        runner = GameObject::Create("runner");
        controller = runner->AddComponent<SplineController>();
        controller->SetSpline(a);
        controller->onEndReached += [this](const SplineMoveEvent& e) {
            records.push_back({e.spline, e.distance, controller->distance});
        };
    }

    Spline *a = nullptr, *b = nullptr, *c = nullptr;
    GameObject* runner = nullptr;
    SplineController* controller = nullptr;
    std::vector<Record> records;
};

}  // namespace

TEST_F(ControllerTest, CrossesConnectedSplinesRaisingEventsAndHoldingTheOffset) {
    controller->speed = 10.0f;
    controller->offset = 1.5f;
    float travelled = 0.0f;
    float total = a->length() + b->length() + c->length();
    // At 10 units a second each frame covers 1/6 unit, so 400 frames give about 66.7 units, enough
    // to run off the end of c.
    for (int frame = 0; frame < 400; ++frame) {
        Runtime::Tick(kFrame);
        travelled += controller->speed * kFrame;
        Spline* on = controller->spline();
        float t = on->DistanceToParameter(controller->distance);
        Vector3 side = runner->transform().position() - on->GetPointWorld(t);
        EXPECT_NEAR(side.magnitude(), 1.5f, 1e-3f) << "frame " << frame;
        // A side vector 1.5 long whose part along the right direction is also 1.5 can only point
        // to the right of travel.
        EXPECT_NEAR(Vector3::Dot(side, on->GetRightWorld(t)), 1.5f, 1e-3f) << "frame " << frame;
        if (on == b) {
            // Holds only if the overshoot at the end of a was carried into b and not dropped.
            EXPECT_NEAR(controller->distance, travelled - a->length(), 1e-3f);
        }
    }
    ASSERT_GT(travelled, total);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].spline, b);
    EXPECT_NEAR(records[0].distance, a->length(), 1e-4f);
    // The handler already sees the distance on the new spline, which is less than one frame's step
    // of 1/6 unit.
    EXPECT_LT(records[0].controllerDistance, controller->speed * kFrame);  // the overshoot
    EXPECT_EQ(records[1].spline, c);
    EXPECT_NEAR(records[1].distance, b->length(), 1e-4f);
    // The end of the last spline: the controller stays on it, having left nothing.
    EXPECT_EQ(records[2].spline, c);
    EXPECT_EQ(records[2].distance, 0.0f);
    EXPECT_TRUE(controller->atEnd());
    EXPECT_EQ(controller->spline(), c);
    EXPECT_FLOAT_EQ(controller->distance, c->length());
    // c runs along +x, where right is -z, so the offset puts the runner at z = 34.5.
    ExpectNear(runner->transform().position(), {24, 0, 36 - 1.5f});
}

TEST_F(ControllerTest, OneLargeStepCarriesTheOvershootAcrossSeveralSplines) {
    // A single call passes two spline ends, so it raises two events and leaves 3 units on c.
    controller->Advance(a->length() + b->length() + 3.0f);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(controller->spline(), c);
    EXPECT_NEAR(controller->distance, 3.0f, 1e-3f);
}

TEST_F(ControllerTest, FollowsThePlainNextField) {
    Spline* d = MakeSpline("d", {{0, 0, 100}, {0, 0, 110}});
    c->next = d;
    // Starts 1 unit before the end of c; advancing by 2 uses 1 there and leaves 1 on d, although d
    // begins nowhere near c.
    controller->SetSpline(c, c->length() - 1.0f);
    controller->Advance(2.0f);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].spline, d);
    EXPECT_NEAR(controller->distance, 1.0f, 1e-3f);
}

TEST_F(ControllerTest, DisabledControllerStaysPut) {
    controller->speed = 10.0f;
    Runtime::Tick(kFrame);
    Runtime::Tick(kFrame);
    float at = controller->distance;
    controller->SetEnabled(false);
    for (int i = 0; i < 10; ++i)
        Runtime::Tick(kFrame);
    EXPECT_EQ(controller->distance, at);
}

TEST_F(ControllerTest, GameComponentsSeeThisFramesPlacement) {
    // Created before the runner's controller would normally mean updated before it.
    GameObject* reader = GameObject::Create("reader");
    auto* r = reader->AddComponent<Reader>();
    auto* second = reader->AddComponent<SplineController>();
    second->SetSpline(a);
    second->speed = 6.0f;
    for (int i = 0; i < 5; ++i) {
        Runtime::Tick(kFrame);
        // At 6 units a second a frame moves 0.1 unit, so a position one frame old would miss this
        // tolerance by far.
        ExpectNear(r->seen, reader->transform().position(), 1e-6f);
    }
    EXPECT_GT(reader->transform().position().z, 0.0f);
}

TEST_F(ControllerTest, DirectionDampingSmoothsTheTurn) {
    GameObject* other = GameObject::Create("other");
    auto* damped = other->AddComponent<SplineController>();
    damped->SetSpline(a);
    damped->directionDamping = 0.5f;
    controller->speed = damped->speed = 10.0f;
    float maxLag = 0.0f;
    // 420 frames cover 70 units, more than the whole track, which leaves the damped controller
    // time to settle at the end.
    for (int i = 0; i < 420; ++i) {
        Runtime::Tick(kFrame);
        Quaternion sharp = controller->spline()->GetRotationAtDistanceWorld(controller->distance);
        EXPECT_NEAR(Quaternion::Angle(runner->transform().rotation(), sharp), 0.0f, 0.5f);
        maxLag = std::max(maxLag, Quaternion::Angle(other->transform().rotation(),
                                                    runner->transform().rotation()));
    }
    // Without this check the test would also pass if damping did nothing.
    EXPECT_GT(maxLag, 5.0f);
    // Resting at the end, the damped one settles on the spline's direction.
    EXPECT_NEAR(Quaternion::Angle(other->transform().rotation(), runner->transform().rotation()),
                0.0f, 1.0f);
}
