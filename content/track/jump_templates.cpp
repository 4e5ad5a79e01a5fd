// The spring on the track, and the two pieces of the trampoline finish: the
// swaying board and the row of landing zones with their money multipliers.

#include <cmath>

#include "content/track/jump_animations.h"
#include "content/track/track_look.h"
#include "content/track/track_templates.h"
#include "engine/anim/skin.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "game/gameplay/bounce_floor.h"
#include "game/gameplay/game_layers.h"
#include "game/gameplay/spring_jump.h"
#include "game/gameplay/trampoline.h"

using engine::GameObject;
using engine::Vector3;
using namespace Content::Look;

namespace Content {
namespace {

void SpringTemplate(GameObject& root) {
    using namespace Palette;
    root.SetLayer(GameLayers::Obstacle);
    // The box stands on the road, from 0 to 1.0, and is a little wider than the 1.4 base plate.
    TriggerBox(root, Vector3(0, 0.5f, 0), Vector3(1.6f, 1.0f, 1.6f));
    auto* spring = root.AddComponent<SpringJump>();
    spring->jumpHeight = 4.0f;
    spring->jumpTime = 1.2f;
    GameObject* model = GameObject::Create("graphic", &root.transform());
    model->SetLayer(GameLayers::Obstacle);
    Part(*model, "base", Cylinder(), Lit(Iron, 0.5f), Vector3(0, 0.05f, 0),
         Vector3(1.4f, 0.05f, 1.4f));
    // The coils squash about the base and the pad rides on top of them.
    GameObject* coils = GameObject::Create("Coils", &model->transform());
    coils->SetLayer(GameLayers::Obstacle);
    // The rings sit at 0.18, 0.32, 0.46 and 0.60, leaving room for the pad at 0.78.
    for (int i = 0; i < 4; ++i)
        Part(*coils, "coil", Torus(0.08f), Lit(Spring, 0.9f), Vector3(0, 0.18f + i * 0.14f, 0),
             Vector3(0.9f, 0.9f, 0.9f));
    GameObject* top = GameObject::Create("Top", &model->transform());
    top->SetLayer(GameLayers::Obstacle);
    // Same rest height as the first and last "Top" keys in AddSpringAnimation; change both
    // together.
    top->transform().SetLocalPosition(Vector3(0, 0.78f, 0));
    Part(*top, "pad", Cylinder(), Lit(SpringTop, 0.7f), Vector3::zero(),
         Vector3(1.3f, 0.06f, 1.3f));
    // The animator goes on the model, not the root, because the clip's paths "Coils" and "Top"
    // start there. It is added once both children exist.
    spring->anim = AddSpringAnimation(*model);
}

// A square board that dents in the middle: two blend shapes, the second softer.
std::shared_ptr<engine::Mesh> BoardMesh(float size, std::shared_ptr<engine::SkinData>& skin) {
    auto mesh = engine::Primitives::Plane(10, engine::Color::white());
    // Treats the plane as 10 units wide: a board of 3 scales it by 0.3.
    float scale = size / 10.0f;
    engine::BlendShape dent{"dent", {}, {}}, soft{"dent soft", {}, {}};
    // Resizes the vertices in place and adds one delta per vertex to each shape, in the same
    // order, so the deltas line up with the mesh.
    for (Vector3& v : mesh->vertices) {
        v = v * scale;
        // Distance from the middle as a share of half the board: 1 at the middle of an edge, about
        // 1.41 at a corner.
        float r = std::sqrt(v.x * v.x + v.z * v.z) / (size * 0.5f);
        // A cosine bell: 1 in the middle, 0.5 halfway, 0 at the edge. The cut-off at 1 keeps the
        // corners still; without it the cosine would rise again and sink them by over a third of
        // the depth.
        float falloff = r >= 1.0f ? 0.0f : 0.5f * (1.0f + std::cos(r * engine::Mathf::PI));
        dent.deltaVertices.push_back(Vector3(0, -0.45f * falloff, 0));
        // Squaring the falloff narrows the dent: halfway out this shape sinks by 0.06, the first
        // one by 0.225.
        soft.deltaVertices.push_back(Vector3(0, -0.25f * falloff * falloff, 0));
    }
    // The vertices were written directly, so the bounds still describe the unscaled plane until
    // they are recomputed.
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    skin = std::make_shared<engine::SkinData>();
    // The order sets the shapes' indices: 0 is the deep dent, 1 the soft one.
    skin->blendShapes = {dent, soft};
    return mesh;
}

void TrampolineTemplate(GameObject& root) {
    using namespace Palette;
    const float size = 3.0f;
    root.SetLayer(GameLayers::Obstacle);
    auto* trampoline = root.AddComponent<Trampoline>();
    trampoline->posZ = 6.0f;
    trampoline->parentRotateTime = 0.6f;
    // Spans heights 0.8 to 1.6, around the board at 1.0, so a runner coming down meets it slightly
    // before the sheet.
    TriggerBox(root, Vector3(0, 1.2f, 0), Vector3(size, 0.8f, size));

    GameObject* board = GameObject::Create("board", &root.transform());
    board->SetLayer(GameLayers::Obstacle);
    board->transform().SetLocalPosition(Vector3(0, 1.0f, 0));
    // Sheet and frame hang under the board and move with it when it is turned; the legs hang under
    // the root and stay put.
    trampoline->parent = &board->transform();
    GameObject* sheet = GameObject::Create("sheet", &board->transform());
    sheet->SetLayer(GameLayers::Obstacle);
    std::shared_ptr<engine::SkinData> skin;
    auto mesh = BoardMesh(size, skin);
    auto* skinned = sheet->AddComponent<engine::SkinnedMeshRenderer>();
    // Mesh and skin belong together, since the deltas count on this mesh's vertex order.
    skinned->SetSharedMesh(mesh, skin);
    skinned->SetMaterial(Lit(SpringTop, 0.6f));
    trampoline->skinned = skinned;
    // Each pass makes two beams, with x serving as the sign for the z side too. The extra 0.15 of
    // length is one beam's thickness, so the corners close at 1.575.
    for (float x : {-1.0f, 1.0f}) {
        Part(*board, "frame", Cube(), Lit(Rail, 0.6f), Vector3(x * size * 0.5f, 0, 0),
             Vector3(0.15f, 0.15f, size + 0.15f));
        Part(*board, "frame", Cube(), Lit(Rail, 0.6f), Vector3(0, 0, x * size * 0.5f),
             Vector3(size + 0.15f, 0.15f, 0.15f));
    }
    // The legs stand at 1.35 from the middle, just inside the frame, and reach from the road to
    // the board at 1.0.
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            Part(root, "leg", Cylinder(), Lit(Iron, 0.5f),
                 Vector3(x * size * 0.45f, 0.5f, z * size * 0.45f), Vector3(0.12f, 0.5f, 0.12f));
}

// Five zones one after another along +z, from the nearest (Min) to the
// farthest (Max); each holds a landing point the finish throws to.
void BounceFloorsTemplate(GameObject& root) {
    // Both tables and the reward type are indexed by the zone, so a new zone needs an entry in
    // both and a matching RevardType value.
    const int multipliers[5] = {1, 2, 3, 5, 10};
    const uint32_t colours[5] = {0x7FC8F8, 0x8BE38B, 0xFFE066, 0xFFA552, 0xFF5C8A};
    const float length = 3.0f, width = 6.0f;
    root.SetLayer(GameLayers::Floor);
    for (int i = 0; i < 5; ++i) {
        GameObject* zone = GameObject::Create("Zone " + std::to_string(i + 1), &root.transform());
        zone->SetLayer(GameLayers::Floor);
        // The half step puts the centres at 1.5, 4.5, 7.5, 10.5 and 13.5, so the first zone starts
        // right at the root.
        zone->transform().SetLocalPosition(Vector3(0, 0, length * (i + 0.5f)));
        auto* floor = zone->AddComponent<BounceFloor>();
        floor->moneyMultiplier = multipliers[i];
        // Relies on the enum's values running from 0 to 4 in the order of the zones.
        floor->revardType = static_cast<BounceFloor::RevardType>(i);
        // The triggers are a full 3.0 long and meet without a gap, while the plates are 0.1
        // shorter, which shows as a seam between colours.
        TriggerBox(*zone, Vector3(0, 0.25f, 0), Vector3(width, 0.5f, length));
        Part(*zone, "plate", Cube(), Lit(colours[i], 0.3f), Vector3(0, 0.05f, 0),
             Vector3(width, 0.1f, length - 0.1f));
        GameObject* landing = GameObject::Create("Landing", &zone->transform());
        landing->SetLayer(GameLayers::Floor);
        // Height 0.1 is the top of the plate, so a thrown body lands on it and not inside it.
        landing->transform().SetLocalPosition(Vector3(0, 0.1f, 0));
    }
}

}  // namespace

void RegisterJumpTemplates() {
    engine::Resources::RegisterTemplate("Spring", SpringTemplate);
    engine::Resources::RegisterTemplate("Trampoline", TrampolineTemplate);
    engine::Resources::RegisterTemplate("Bounce Floors", BounceFloorsTemplate);
}

}  // namespace Content
