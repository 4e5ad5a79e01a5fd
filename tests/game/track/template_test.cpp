/*
 * Checks that the registered track templates carry the components, layers and triggers the game
 * looks for, and that a level built from JSON hands its meshes to the stage. A table pairs
 * template names with a layer and a predicate, and one loop runs the same checks over the whole
 * table. The last test goes the long way: the text is parsed, a template is registered that builds
 * it, the template is instantiated, and the stage's lists are compared with the track manager's
 * curve data.
 */
#include <functional>
#include <string>

#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_mesh.h"
#include "game/core/stage.h"
#include "game/gameplay/food.h"
#include "game/gameplay/key.h"
#include "game/gameplay/money_pack.h"
#include "game/gameplay/obstacle.h"
#include "game/gameplay/spring_jump.h"
#include "game/gameplay/trampoline.h"
#include "game/gameplay/wall.h"
#include "game/track/curve_track_manager.h"
#include "game/track/level_builder.h"
#include "game/track/level_file.h"
#include "track_fixture.h"

using Type = Obstacle::ObstacleType;
using EatType = Food::EatType;

namespace {
class TemplateTest : public TrackFixture {};

// One row of the template table. The name is both the template to instantiate and the label in
// failure messages, and has is called with the fresh root object.
struct TemplateCase {
    const char* name;
    int layer;
    std::function<bool(engine::GameObject&)> has;
};

// The tests are chained so that a missing component or collider gives false instead of a null
// access. The food must hold the trigger in its own myCollider field, not merely have one
// somewhere on the object.
bool IsFood(engine::GameObject& go, EatType type) {
    auto* f = go.GetComponent<Food>();
    return f && f->eatType == type && f->myCollider && f->myCollider->isTrigger();
}
bool IsObstacle(engine::GameObject& go, Type type) {
    auto* o = go.GetComponent<Obstacle>();
    return o && o->obstacleType == type && o->myCollider && o->myCollider->isTrigger();
}
// Asks only for presence on the root. For the templates that use it, the trigger is covered by
// HasRootTrigger in the loop.
template <typename T>
bool Has(engine::GameObject& go) {
    return go.GetComponent<T>() != nullptr;
}
// Looks at the root object alone, so a trigger on a child does not count. One trigger among
// several solid colliders is enough.
bool HasRootTrigger(engine::GameObject& go) {
    for (auto* c : go.GetComponents<engine::Collider>())
        if (c->isTrigger()) return true;
    return false;
}
}  // namespace

TEST_F(TemplateTest, EveryTrackObjectStandsOnItsLayerWithATrigger) {
    const int food = GameLayers::Food, obstacle = GameLayers::Obstacle;
    const TemplateCase cases[] = {
        {"Burger", food, [](auto& g) { return IsFood(g, EatType::Burger); }},
        {"Free", food, [](auto& g) { return IsFood(g, EatType::Free); }},
        {"Chiken", food, [](auto& g) { return IsFood(g, EatType::Chiken); }},
        {"Cola", food, [](auto& g) { return IsFood(g, EatType::Cola); }},
        {"Donut", food, [](auto& g) { return IsFood(g, EatType::Donut); }},
        {"Muffin", food, [](auto& g) { return IsFood(g, EatType::Muffin); }},
        {"Coin", food, [](auto& g) { return IsFood(g, EatType::Money); }},
        {"Weight", obstacle, [](auto& g) { return IsObstacle(g, Type::Weight); }},
        {"Running Track", obstacle, [](auto& g) { return IsObstacle(g, Type::RunningTrack); }},
        {"Jump Ramp", obstacle, [](auto& g) { return IsObstacle(g, Type::Trampline); }},
        {"Hole", obstacle, [](auto& g) { return IsObstacle(g, Type::Hole); }},
        {"Rail", obstacle, [](auto& g) { return IsObstacle(g, Type::Rail); }},
        {"Tube", obstacle, [](auto& g) { return IsObstacle(g, Type::Tube); }},
        {"Finish Line", obstacle, [](auto& g) { return IsObstacle(g, Type::Finish); }},
        {"Wall", obstacle,
         [](auto& g) {
             // The word template is required here: g has a deduced type, and without it the
             // compiler would read the angle bracket as a less-than sign.
             auto* w = g.template GetComponent<Wall>();
             return w && w->triggerCollider && w->triggerCollider->isTrigger() &&
                    w->rgParts.size() >= 20;
         }},
        {"Key", obstacle, Has<Key>},
        {"Money Pack", obstacle, Has<MoneyPack>},
        {"Spring", obstacle, Has<SpringJump>},
        {"Trampoline", obstacle, Has<Trampoline>},
    };
    // Names, layers and components are checked straight after Instantiate, before a frame has run,
    // so a template has to be complete as built.
    for (const TemplateCase& c : cases) {
        engine::GameObject* go = engine::Resources::Instantiate(c.name);
        // An assertion, because the following lines dereference the object; the name tells which
        // row failed.
        ASSERT_NE(go, nullptr) << c.name;
        EXPECT_EQ(go->layer(), c.layer) << c.name;
        EXPECT_TRUE(HasRootTrigger(*go)) << c.name;
        EXPECT_TRUE(c.has(*go)) << c.name;
        EXPECT_FALSE(go->GetComponentsInChildren<engine::Renderer>().empty()) << c.name;
    }
    // Runs two frames with all the instantiated objects in the scene together, so their per-frame
    // code is exercised as well.
    Frames(2);
}

// Ties the list of names to the registry: a name that is listed but not registered fails here and
// is printed.
TEST_F(TemplateTest, EveryListedNameIsATemplate) {
    for (const std::string& name : Content::TrackTemplateNames())
        EXPECT_TRUE(engine::Resources::HasTemplate(name)) << name;
}

TEST_F(TemplateTest, WallBricksLieOnTheWallMask) {
    Wall* wall = Place("Wall")->GetComponent<Wall>();
    for (engine::Rigidbody* brick : wall->rgParts) {
        // The mask holds one bit per layer, so the layer number has to be shifted first: a layer 3
        // would be tested as 1u << 3 = 8.
        EXPECT_TRUE(settings->wallMask & (1u << brick->gameObject()->layer()));
        EXPECT_TRUE(brick->isKinematic());
        // Bricks start out solid. A runner who fails to break the wall turns them into triggers,
        // which the wall tests check.
        EXPECT_FALSE(brick->GetComponent<engine::Collider>()->isTrigger());
    }
}

TEST_F(TemplateTest, ACoinRowLaysOutFiveCoins) {
    engine::GameObject* row = Place("Coin Row");
    // Fixed as an assertion so that an empty row cannot pass the loop below without checking a
    // coin.
    ASSERT_EQ(row->transform().childCount(), 5);
    for (engine::Transform* child : row->transform().children())
        EXPECT_TRUE(IsFood(*child->gameObject(), EatType::Money));
}

// The dressings as the level builder puts them on sections, and as the stage
// then collects them for the colour preset.
TEST_F(TemplateTest, SectionDressingsPutTheirMeshesWhereTheStageLooks) {
    // Sections after the first give a single point. The double rail's is at z 50 and the one
    // before it ends at 35, so a mesh over 10 long fits a section running from 35 to 50.
    const char* level = R"({
      "finishType": "Weight",
      "sections": [
        {"type": "Default", "points": [[0, 0, 0], [0, 0, 20]]},
        {"type": "Rails", "points": [[0, 0, 35]]},
        {"type": "DoubleRails", "points": [[0, 0, 50]]},
        {"type": "Hole", "points": [[0, 0, 58]]},
        {"type": "Default", "points": [[0, 0, 80]]}
      ],
      "finish": {"values": {}}
    })";
    std::vector<std::string> problems;
    auto data = LevelFile::Parse(level, "test", problems);
    // front() on an empty vector is undefined, hence the test for empty before the first problem
    // is printed.
    ASSERT_TRUE(data) << (problems.empty() ? "" : problems.front());
    // The parsed level is copied into the lambda, so the registered template owns its data and
    // does not depend on the local variable.
    engine::Resources::RegisterTemplate("Track Test Level", [d = *data](engine::GameObject& root) {
        LevelBuilder::Build(d, root);
    });
    engine::GameObject* root = engine::Resources::Instantiate("Track Test Level");
    auto* stage = root->GetComponent<HC::Core::Stage>();
    Frames(2);

    // Two roads, one rail, the two rails of the double rail.
    EXPECT_EQ(stage->platforms.size(), 2u);
    // An assertion, because indices 1 and 2 are read further down. Index 0 is the single rail; the
    // double rail supplies the other two.
    ASSERT_EQ(stage->rails.size(), 3u);
    for (engine::Renderer* road : stage->platforms) {
        // Two materials go with the two submeshes checked below; submesh 1 is the floor surface.
        ASSERT_EQ(road->materials.size(), 2u);
        EXPECT_EQ(road->gameObject()->layer(), GameLayers::Floor);
        const engine::Mesh* mesh = road->renderMesh();
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->subMeshCount(), 2);
        EXPECT_FALSE(mesh->triangles(0).empty());
        EXPECT_FALSE(mesh->triangles(1).empty());
        // Every floor vertex lies at road height and faces up.
        for (uint32_t i : mesh->triangles(1)) {
            // i is a vertex index taken from the triangle list, so only vertices the floor really
            // uses are tested, and shared ones more than once.
            EXPECT_NEAR(mesh->normals[i].y, 1.0f, 1e-3f);
            EXPECT_NEAR(mesh->vertices[i].y, 0.0f, 1e-3f);
        }
        EXPECT_NE(road->GetComponent<engine::MeshCollider>(), nullptr);
    }
    auto* manager = CurveTrackManager::instance;
    ASSERT_NE(manager, nullptr);
    // curveData follows the order of the sections: 2 is the double rail, 3 the hole. The rail
    // meshes hang beside the spline, under its parent.
    engine::Transform* holder = manager->curveData[2].curveSpline->transform()->parent();
    ASSERT_NE(holder->Find("mesh"), nullptr);
    ASSERT_NE(holder->Find("mesh 2"), nullptr);
    EXPECT_EQ(stage->rails[1]->gameObject(), holder->Find("mesh")->gameObject());
    EXPECT_EQ(stage->rails[2]->gameObject(), holder->Find("mesh 2")->gameObject());
    // The meshes follow the section: the two rails stand apart, the length of the spline.
    engine::Bounds left = stage->rails[1]->worldBounds(), right = stage->rails[2]->worldBounds();
    // One centre lies below -1 and the other above 1, so the rails are more than 2 units apart on
    // either side of the section's line.
    EXPECT_LT(left.center.x, -1.0f);
    EXPECT_GT(right.center.x, 1.0f);
    EXPECT_GT(left.size().z, 10.0f);
    // A hole has nothing to stand on.
    engine::Transform* hole = manager->curveData[3].curveSpline->transform();
    EXPECT_TRUE(hole->gameObject()->GetComponentsInChildren<engine::Renderer>(true).empty());
    // The spline's own points are untouched by the meshes placed under it.
    EXPECT_EQ(manager->curveData[0].curveSpline->controlPointCount(), 2);
}
