// The section dressings the level builder puts on each track section by its
// type: a road with borders, a single rail, two parallel rails, and the hole
// (nothing to stand on).

#include "content/track/section_dressing.h"
#include "content/track/track_look.h"
#include "content/track/track_templates.h"
#include "engine/core/resources.h"
#include "engine/spline/spline_mesh.h"
#include "game/gameplay/game_layers.h"

using engine::CrossSection;
using engine::GameObject;
using namespace Content::Look;

namespace Content {
namespace {

// The colour presets recolour these, so no other object shares them.
std::shared_ptr<engine::Material> SectionMaterial(const char* name, uint32_t rgb) {
    if (auto m = engine::Resources::Get<engine::Material>(name)) return m;
    auto m = std::make_shared<engine::Material>("lit");
    m->name = name;
    m->SetColor(Hex(rgb));
    engine::Resources::Register<engine::Material>(name, m);
    return m;
}

// A rail standing with its top on the centre line, shifted sideways by `x`.
CrossSection RailSection(float x) {
    CrossSection s = CrossSection::Rail(0.3f, 0.3f);
    for (auto& v : s.vertices)
        v.position = engine::Vector2(v.position.x + x, v.position.y - 0.3f);
    return s;
}

engine::SplineMesh* Generator(GameObject& root, const char* name, CrossSection section) {
    GameObject* go = GameObject::Create(name, &root.transform());
    auto* mesh = go->AddComponent<engine::SplineMesh>();
    mesh->section = std::move(section);
    mesh->ringSpacing = 0.5f;
    return mesh;
}

void SectionDefault(GameObject& root) {
    auto* dressing = root.AddComponent<SectionDressing>();
    SectionDressing::Piece road;
    road.mesh = Generator(root, "road", CrossSection::Road(7.2f, 0.4f, 0.35f));
    road.materials = {SectionMaterial("Section Bounds", Palette::Border),
                      SectionMaterial("Section Floor", Palette::Road)};
    road.splitFloor = true;
    road.layer = GameLayers::Floor;
    road.collider = true;
    dressing->pieces.push_back(road);
}

void SectionRails(GameObject& root) {
    auto* dressing = root.AddComponent<SectionDressing>();
    SectionDressing::Piece rail;
    rail.mesh = Generator(root, "rail", RailSection(0.0f));
    rail.materials = {SectionMaterial("Section Rail", Palette::Rail)};
    rail.layer = GameLayers::Floor;
    dressing->pieces.push_back(rail);
}

void SectionDoubleRails(GameObject& root) {
    auto* dressing = root.AddComponent<SectionDressing>();
    const char* names[2] = {"mesh", "mesh 2"};
    const float side[2] = {-1.3f, 1.3f};
    for (int i = 0; i < 2; ++i) {
        SectionDressing::Piece rail;
        rail.mesh = Generator(root, i == 0 ? "left rail" : "right rail", RailSection(side[i]));
        rail.outputName = names[i];
        rail.placement = SectionDressing::Placement::BesideSpline;
        rail.materials = {SectionMaterial("Section Rail", Palette::Rail)};
        rail.layer = GameLayers::Floor;
        dressing->pieces.push_back(rail);
    }
}

// A gap: nothing to stand on, so nothing is drawn.
void SectionHole(GameObject& /*root*/) {}

}  // namespace

void RegisterSectionTemplates() {
    engine::Resources::RegisterTemplate("Section Default", SectionDefault);
    engine::Resources::RegisterTemplate("Section Rails", SectionRails);
    engine::Resources::RegisterTemplate("Section DoubleRails", SectionDoubleRails);
    engine::Resources::RegisterTemplate("Section Hole", SectionHole);
}

}  // namespace Content
