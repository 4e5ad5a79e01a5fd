// The obstacles: weight, running track, jump ramp, hole, rail and tube
// stretches and the finish line. Each is an Obstacle on the obstacle layer
// whose trigger box is its collider.

#include "content/tools/tool_looks.h"
#include "content/track/jump_animations.h"
#include "content/track/track_look.h"
#include "content/track/track_templates.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "game/gameplay/game_layers.h"
#include "game/gameplay/obstacle.h"
#include "game/meta/tools/tool_gear.h"

using engine::GameObject;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;
using namespace Content::Look;
using Type = Obstacle::ObstacleType;

namespace Content {
namespace {

// Sets up what the obstacles share and returns the component for type-specific fields. Callers
// pass a centre at half the box's height, so the trigger stands on the road; keep that when
// changing a height.
Obstacle* ObstacleRoot(GameObject& root, Type type, Vector3 center, Vector3 size) {
    root.SetLayer(GameLayers::Obstacle);
    auto* obstacle = root.AddComponent<Obstacle>();
    obstacle->obstacleType = type;
    obstacle->myCollider = TriggerBox(root, center, size);
    return obstacle;
}

// Copies the root's layer, so ObstacleRoot has to run first, or the model would get the layer the
// root had before.
GameObject& Model(GameObject& root) {
    GameObject* model = GameObject::Create("graphic", &root.transform());
    model->SetLayer(root.layer());
    return *model;
}

void WeightTemplate(GameObject& root) {
    using namespace Palette;
    ObstacleRoot(root, Type::Weight, Vector3(0, 0.6f, 0), Vector3(1.9f, 1.2f, 1.0f));
    GameObject& m = Model(root);
    // With plates 1.0 across, this height leaves their lower edge 0.05 above the road.
    m.transform().SetLocalPosition(Vector3(0, 0.55f, 0));
    // A cylinder stands along y; the quarter turn about z lays it along x. The plates are turned
    // the same way.
    Part(m, "bar", Cylinder(), Lit(Iron, 0.7f), Vector3::zero(), {0.12f, 0.8f, 0.12f}, {0, 0, 90});
    for (float side : {-1.0f, 1.0f}) {
        auto* plate = Part(m, "plate", Cylinder(), Lit(PlateRed, 0.7f), {side * 0.6f, 0, 0},
                           {1.0f, 0.1f, 1.0f}, {0, 0, 90});
        // The big plates alone cast shadows here, one at either end of the bar.
        if (auto* r = plate->GetComponent<engine::MeshRenderer>()) {
            r->castShadow = true;
            r->shadowRadius = 0.5f;
        }
        Part(m, "plate", Cylinder(), Lit(Iron, 0.7f), {side * 0.75f, 0, 0}, {0.75f, 0.06f, 0.75f},
             {0, 0, 90});
    }
}

// One mesh in two parts: the frame (sub-mesh 0) and the belt (sub-mesh 1),
// whose texture the running track scrolls.
std::shared_ptr<Mesh> TreadmillMesh(float width, float length) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Running Track";
    // Appends a scaled and moved copy of a unit cube to one sub-mesh. For the belt, u runs from 0
    // to 1 across, and v from 0 at the +z end to length / 2 at the other: a belt of 8 shows four
    // repeats, one every two units.
    auto append = [&](const Mesh& part, Vector3 center, Vector3 size, int submesh) {
        // Taken before the vertices are added, since the part's indices count from 0 and must be
        // shifted past those already there.
        uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        for (int i = 0; i < part.vertexCount(); ++i) {
            Vector3 v = part.vertices[i];
            mesh->vertices.push_back(center + Vector3(v.x * size.x, v.y * size.y, v.z * size.z));
            // Normals are copied unscaled, which holds for a cube: stretching it along its axes
            // doesn't turn its faces. A sloped part would need corrected normals.
            mesh->normals.push_back(part.normals[i]);
            // Belt texture runs along the track, towards the runner.
            mesh->uv.push_back(submesh == 1 ? Vector2(v.x + 0.5f, (0.5f - v.z) * length * 0.5f)
                                            : part.uv[i]);
            mesh->colors.push_back(engine::Color::white());
        }
        // Reads the sub-mesh's triangles back, extends them and sets them again; setting just the
        // new ones would lose the first side of the frame when the second is added.
        std::vector<uint32_t> tris = mesh->triangles(submesh);
        for (uint32_t t : part.triangles(0))
            tris.push_back(base + t);
        mesh->SetTriangles(std::move(tris), submesh);
    };
    auto cube = engine::Primitives::Cube();
    float half = width * 0.5f;
    // Each side piece is 0.3 wide and centred 0.15 outside the belt, so its inner face meets the
    // belt's edge. The frame is 0.3 high against the belt's 0.12 and runs 0.2 past it at both
    // ends.
    append(*cube, Vector3(-half - 0.15f, 0.15f, 0), Vector3(0.3f, 0.3f, length + 0.4f), 0);
    append(*cube, Vector3(half + 0.15f, 0.15f, 0), Vector3(0.3f, 0.3f, length + 0.4f), 0);
    append(*cube, Vector3(0, 0.06f, 0), Vector3(width, 0.12f, length), 1);
    mesh->RecalculateBounds();
    return mesh;
}

void RunningTrackTemplate(GameObject& root) {
    using namespace Palette;
    const float width = 3.0f, length = 8.0f;
    // The trigger covers the belt's width but not the frame, so stepping on the side pieces alone
    // lies outside it.
    Obstacle* track =
        ObstacleRoot(root, Type::RunningTrack, Vector3(0, 1.0f, 0), Vector3(width, 2.0f, length));
    GameObject& m = Model(root);
    m.AddComponent<engine::MeshFilter>()->mesh = TreadmillMesh(width, length);
    auto* renderer = m.AddComponent<engine::MeshRenderer>();
    // Each running track scrolls a belt of its own.
    auto belt = std::make_shared<engine::Material>("scrolling");
    belt->name = "Running Track Belt";
    belt->SetTexture("_MainTex", Stripes(Belt, 0x4C566A));
    // The order must follow the sub-meshes: 0 is the frame, 1 the belt.
    renderer->materials = {Lit(Frame, 0.5f), belt};
    // Gives the obstacle the renderer through which it can reach the belt material and scroll it.
    track->meshRenderer = renderer;
}

void JumpRampTemplate(GameObject& root) {
    using namespace Palette;
    Obstacle* ramp =
        ObstacleRoot(root, Type::Trampline, Vector3(0, 0.8f, 0), Vector3(3.0f, 1.6f, 3.0f));
    ramp->flyDistance = 3.5f;
    ramp->flyTime = 1.1f;
    GameObject& m = Model(root);
    Part(m, "ramp", Wedge(), Lit(Ramp, 0.5f), Vector3::zero(), Vector3(3.0f, 1.2f, 3.0f));
    // The ramp rises 1.2 over 3.0, and atan(0.4) is 21.8 degrees, so the stripes lie along the
    // slope. It is 0.6 high at its middle; the stripes sit at 0.62 to stay on top. A new ramp size
    // needs a new angle, height and length here.
    for (float x : {-1.0f, 0.0f, 1.0f})
        Part(m, "stripe", Cube(), Lit(0xFFFFFF, 0.5f), Vector3(x, 0.62f, 0.02f),
             Vector3(0.25f, 0.02f, 3.2f), Vector3(-21.8f, 0, 0));
    // The animator sits on the root because its clip addresses the child "graphic", which Model
    // made above.
    ramp->anim = AddRampPunch(root);
}

void HoleTemplate(GameObject& root) {
    using namespace Palette;
    // The trigger is 3.0 wide and the pit 2.6, so the hole counts from 0.2 beside its visible
    // edge.
    ObstacleRoot(root, Type::Hole, Vector3(0, 0.5f, 0), Vector3(3.0f, 1.0f, 3.0f));
    GameObject& m = Model(root);
    // Unlit, so the pit keeps its flat dark colour whatever the light.
    Part(m, "pit", Cylinder(), Unlit(Pit), Vector3(0, -0.02f, 0), Vector3(2.6f, 0.01f, 3.0f));
}

// Builds one rail along z at the given x, with posts up to its height. Cylinders are two units
// tall before scaling, hence the halved length and heights.
void RailPosts(GameObject& m, float x, float length, float height) {
    using namespace Palette;
    Part(m, "rail", Cylinder(), Lit(Rail, 0.8f), Vector3(x, height, 0),
         Vector3(0.18f, length * 0.5f, 0.18f), Vector3(90, 0, 0));
    // For a length of 10 the posts stand at -4.5, -1.5, 1.5 and 4.5. The end limit of 4.6 lies 0.1
    // beyond the last one, so rounding in the sum can't drop it.
    for (float z = -length * 0.5f + 0.5f; z <= length * 0.5f - 0.4f; z += 3.0f)
        Part(m, "post", Cylinder(), Lit(Post, 0.4f), Vector3(x, height * 0.5f, z),
             Vector3(0.1f, height * 0.5f, 0.1f));
}

// Two rails: only a runner of at least `bodyType` spans them.
void RailTemplate(GameObject& root) {
    const float length = 10.0f;
    Obstacle* rail =
        ObstacleRoot(root, Type::Rail, Vector3(0, 1.0f, 0), Vector3(3.0f, 2.0f, length));
    // The least body type that can span the 2.2 between the two rails.
    rail->bodyType = BodyType::Fat;
    GameObject& m = Model(root);
    RailPosts(m, -1.1f, length, 0.8f);
    RailPosts(m, 1.1f, length, 0.8f);
}

void TubeTemplate(GameObject& root) {
    const float length = 10.0f;
    // A single rail in the middle, so the trigger is 1.2 wide instead of 3.0 and no body type is
    // set.
    ObstacleRoot(root, Type::Tube, Vector3(0, 1.0f, 0), Vector3(1.2f, 2.0f, length));
    RailPosts(Model(root), 0.0f, length, 0.8f);
}

void FinishLineTemplate(GameObject& root) {
    using namespace Palette;
    ObstacleRoot(root, Type::Finish, Vector3(0, 1.5f, 0), Vector3(8.0f, 3.0f, 1.0f));
    GameObject& m = Model(root);
    // Made anew for each finish line and shared by its banner and line, which also take the same
    // skin colour below.
    auto checker = std::make_shared<engine::Material>("lit");
    checker->name = "Finish Checker";
    checker->SetTexture("_MainTex", Checker(0x222222, 0xFFFFFF, 8));
    // Repeats the pattern four times along the surface, or its squares would be stretched across
    // the 8.0 wide banner.
    checker->SetTextureScale("_MainTex", Vector2(4, 1));
    for (float x : {-3.9f, 3.9f})
        Part(m, "post", Cylinder(), Lit(Post, 0.5f), Vector3(x, 1.6f, 0),
             Vector3(0.25f, 1.6f, 0.25f));
    Part(m, "banner", Cube(), checker, Vector3(0, 3.1f, 0), Vector3(8.0f, 0.8f, 0.12f));
    Part(m, "line", Cube(), checker, Vector3(0, 0.01f, 0), Vector3(7.2f, 0.02f, 0.9f));
    // Comes last because it searches the parts already built. The names must match those given to
    // Part; "post" catches both posts. The ornament sits at 3.75, above the banner's top edge at
    // 3.5.
    Tools::WearSkins(m, Tools::kFinishLine,
                     {{"post", ToolTint::Primary},
                      {"banner", ToolTint::Secondary},
                      {"line", ToolTint::Secondary}},
                     Vector3(0, 3.75f, 0), 1.3f);
}

}  // namespace

// Names are the lookup keys for level placements, so renaming one here means renaming it wherever
// it is asked for.
void RegisterObstacleTemplates() {
    engine::Resources::RegisterTemplate("Weight", WeightTemplate);
    engine::Resources::RegisterTemplate("Running Track", RunningTrackTemplate);
    engine::Resources::RegisterTemplate("Jump Ramp", JumpRampTemplate);
    engine::Resources::RegisterTemplate("Hole", HoleTemplate);
    engine::Resources::RegisterTemplate("Rail", RailTemplate);
    engine::Resources::RegisterTemplate("Tube", TubeTemplate);
    engine::Resources::RegisterTemplate("Finish Line", FinishLineTemplate);
}

}  // namespace Content
