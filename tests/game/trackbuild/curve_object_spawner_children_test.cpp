// The track spawner's rows of child objects, laid out along the spline.
#include "engine/spline/spline.h"
#include "game/track/curve_object_spawner.h"
#include "trackbuild_fixture.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Spawns one row from a template with four children and compares each child with the curve's own
// answer at its distance, for position and for rotation.
TEST_F(TrackbuildFixture, ChildObjectsStandAtTheirSpacingAlongTheCurveEachTurnedAtItsPlace) {
    engine::Resources::RegisterTemplate("tb_row", [](GameObject& root) {
        for (int i = 0; i < 4; ++i)
            GameObject::Create("coin " + std::to_string(i), &root.transform());
    });
    GameObject* track = GameObject::Create("track");
    // The track is moved off the origin to tell curve space from world space. The expected
    // positions below add the same (0, 0, 3) to the curve's point.
    track->transform().SetPosition({0, 0, 3});
    auto* curve = track->AddComponent<engine::Spline>();
    // A bend, so every child faces its own way.
    curve->AddControlPoint({0, 0, 0});
    curve->AddControlPoint({0, 0, 8});
    curve->AddControlPoint({4, 0, 12});
    curve->AddControlPoint({8, 0, 13});

    auto* spawner = GameObject::Create("spawner")->AddComponent<CurveObjectSpawner>();
    spawner->curve = curve;
    CurveObjectSpawner::SpawnObject row;
    row.name = "coins";
    // By straight lines the first two points are 8 apart and the next about 5.7, so a row from 10
    // to 11.5 lies where the track bends.
    row.distance = 10.0f;
    row.useChildObjects = true;
    row.childDistance = 0.5f;
    row.offset = {0, 1, 0};
    row.templates = {"tb_row"};
    spawner->spawnObjects = {row};
    Frames(1);

    ASSERT_EQ(spawner->transform()->childCount(), 1);
    GameObject* made = spawner->transform()->GetChild(0)->gameObject();
    ASSERT_EQ(made->transform().childCount(), 4);
    for (int k = 0; k < 4; ++k) {
        // Child 0 is expected at 10 and child 3 at 11.5.
        const float at = 10.0f + 0.5f * k;
        engine::Transform* child = made->transform().GetChild(k);
        ExpectNear(child->position(),
                   curve->GetPointAtDistance(at) + Vector3(0, 1, 0) + Vector3(0, 0, 3));
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_GT(std::abs(Quaternion::Dot(child->rotation(),
                                           curve->GetRotation(curve->DistanceToParameter(at)))),
                  0.9999f)
            << k;
    }
    // Guards the loop above: the first and last child must really differ in rotation.
    EXPECT_LT(std::abs(Quaternion::Dot(made->transform().GetChild(0)->rotation(),
                                       made->transform().GetChild(3)->rotation())),
              0.9999f);
}
