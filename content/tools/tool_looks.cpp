/*
 * Builds the 3D parts that skins dress: ornaments, compact previews of the tools, and pieces of
 * the gear itself. Parts that take a skin's colour carry a ToolTint with a role, while the colour
 * they are built with is only their starting one. WearSkins marks an object as a tool's gear and
 * gives it an anchor for the ornament. The builders are registered with the resources as templates
 * under names that ToolGear supplies. Child parts are placed in their parent's space, so their
 * sizes and offsets multiply with its scale.
 */
#include "content/tools/tool_looks.h"

#include <string>

#include "content/track/track_look.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/render/renderer.h"
#include "game/meta/tools/tool_gear.h"

using engine::GameObject;
using engine::Vector3;
using namespace Content::Look;

namespace Content::Tools {

namespace {
// Records only which skin colour the part should take; the part's material is not touched here.
void Tint(GameObject& part, int role) {
    auto* tint = part.AddComponent<ToolTint>();
    tint->role = role;
}

// Every descendant named `name`, the root excluded.
void TintNamed(engine::Transform& root, const std::string& name, int role) {
    // Searches depth first and goes on below a match, so every part sharing the name is tinted. An
    // object with the right name but no Renderer gets no tint, though its children are still
    // searched.
    for (int i = 0; i < root.childCount(); ++i) {
        engine::Transform* child = root.GetChild(i);
        if (child->gameObject()->name() == name &&
            child->gameObject()->GetComponent<engine::Renderer>())
            Tint(*child->gameObject(), role);
        TintNamed(*child, name, role);
    }
}

// Makes a part and gives it a role in one step, so it needs no entry in the list passed to
// WearSkins. The part is returned so that details can be attached to it.
GameObject* Tinted(GameObject& parent, const char* name, std::shared_ptr<engine::Mesh> mesh,
                   uint32_t colour, int role, Vector3 position, Vector3 scale,
                   Vector3 euler = Vector3::zero()) {
    GameObject* part =
        Part(parent, name, std::move(mesh), Lit(colour, 0.6f), position, scale, euler);
    Tint(*part, role);
    return part;
}

// ---------------------------------------------------------------- ornaments

void PigOrnament(GameObject& root) {
    const uint32_t pink = 0xFF8FB8, dark = 0x8A3A5A;
    // The sign of side mirrors both the offset and the tilt, so the ears lean opposite ways.
    // Details sit at negative z, the front of the model.
    for (float side : {-1.0f, 1.0f}) {
        GameObject* ear =
            Part(root, "Ear", Sphere(), Lit(pink, 0.5f), Vector3(side * 0.42f, 0.3f, 0),
                 Vector3(0.34f, 0.46f, 0.12f), Vector3(0, 0, side * -28.0f));
        Part(*ear, "Inner", Sphere(), Lit(0xFF5C8A, 0.4f), Vector3(0, -0.05f, -0.3f),
             Vector3(0.6f, 0.65f, 0.5f));
    }
    GameObject* snout = Part(root, "Snout", Cylinder(), Lit(pink, 0.6f), Vector3(0, 0.02f, -0.3f),
                             Vector3(0.42f, 0.06f, 0.32f), Vector3(90, 0, 0));
    // The snout is a cylinder turned 90 degrees about x, so its own y axis runs along z. A nostril
    // at local y -1 therefore sits on the front cap, not underneath.
    for (float side : {-1.0f, 1.0f})
        Part(*snout, "Nostril", Sphere(), Unlit(dark), Vector3(side * 0.22f, -1.0f, 0),
             Vector3(0.22f, 0.5f, 0.3f));
}

void PandaOrnament(GameObject& root) {
    const uint32_t black = 0x262626;
    for (float side : {-1.0f, 1.0f}) {
        Part(root, "Ear", Sphere(), Lit(black, 0.4f), Vector3(side * 0.5f, 0.2f, 0),
             Vector3(0.38f, 0.38f, 0.2f));
        GameObject* patch =
            Part(root, "Eye Patch", Sphere(), Lit(black, 0.4f), Vector3(side * 0.3f, -0.25f, -0.2f),
                 Vector3(0.26f, 0.32f, 0.1f), Vector3(0, 0, side * -25.0f));
        Part(*patch, "Eye", Sphere(), Unlit(0xFFFFFF), Vector3(0, 0.1f, -0.4f),
             Vector3(0.35f, 0.35f, 0.4f));
    }
}

void FrogOrnament(GameObject& root) {
    for (float side : {-1.0f, 1.0f}) {
        // Eye, white and pupil are nested, so scales multiply: the pupil's width is 0.42 * 0.7 *
        // 0.45, about 0.13. Resizing the eye resizes all three.
        GameObject* eye = Part(root, "Eye", Sphere(), Lit(0x7BC043, 0.5f),
                               Vector3(side * 0.38f, 0.22f, 0), Vector3(0.42f, 0.42f, 0.42f));
        GameObject* white = Part(*eye, "White", Sphere(), Lit(0xFFFFFF, 0.8f),
                                 Vector3(0, 0.05f, -0.3f), Vector3(0.7f, 0.7f, 0.5f));
        Part(*white, "Pupil", Sphere(), Unlit(0x1E1B2E), Vector3(0, 0, -0.45f),
             Vector3(0.45f, 0.55f, 0.3f));
    }
}

void CrownOrnament(GameObject& root) {
    const uint32_t gold = 0xFFC21A;
    Part(root, "Band", Cylinder(), Lit(gold, 0.9f), Vector3(0, 0.1f, 0), Vector3(0.9f, 0.1f, 0.9f));
    for (int i = 0; i < 5; ++i) {
        // Five spikes stand 72 degrees apart on a circle of radius 0.36, each turned by the same
        // angle as its place. Spike 1 lands at about x 0.34, z 0.11.
        const float a = i * 72.0f * engine::Mathf::Deg2Rad;
        GameObject* spike = Part(root, "Spike", Cube(), Lit(gold, 0.9f),
                                 Vector3(std::sin(a) * 0.36f, 0.3f, std::cos(a) * 0.36f),
                                 Vector3(0.18f, 0.18f, 0.18f), Vector3(45, i * 72.0f, 45));
        // Odd spikes get the red gem and even ones the blue. With five spikes, numbers 4 and 0 are
        // neighbours and both blue.
        Part(*spike, "Gem", Sphere(), Lit(i % 2 ? 0xE8432E : 0x35C2F0, 0.9f),
             Vector3(0.6f, 0.6f, 0), Vector3(0.6f, 0.6f, 0.6f));
    }
}

// ---------------------------------------------------------------- previews
// Compact models of the gear for the gift screens, about two units tall.

void ScalePreview(GameObject& root) {
    // The previews pass an empty list to WearSkins because their parts get a role as they are
    // made. The anchor sits at 2.45, just above the display, whose top is at 2.1 + 0.25 = 2.35.
    WearSkins(root, kScale, {}, Vector3(0.9f, 2.45f, 0), 0.9f);
    Tinted(root, "Base", RoundedCube(), 0x3D4350, ToolTint::Secondary, Vector3(0, 0.1f, 0),
           Vector3(1.6f, 0.2f, 1.6f));
    Tinted(root, "Plate", RoundedCube(), 0xE0E6EF, ToolTint::Primary, Vector3(0, 0.28f, 0),
           Vector3(1.4f, 0.14f, 1.4f));
    Tinted(root, "Post", Cube(), 0x4FA3E0, ToolTint::Accent, Vector3(0.9f, 1.1f, 0.3f),
           Vector3(0.16f, 2.0f, 0.16f));
    // Made with Part and not Tinted, so the display has no role and stays out of the skin's
    // colours.
    Part(root, "Display", RoundedCube(), Lit(0x1E1B2E, 0.3f), Vector3(0.9f, 2.1f, 0.2f),
         Vector3(0.9f, 0.5f, 0.2f));
}

void FinishLinePreview(GameObject& root) {
    WearSkins(root, kFinishLine, {}, Vector3(0, 2.3f, 0), 0.9f);
    // The banner needs a textured material, which Tinted cannot give since it makes a plain one
    // from a colour. So the part is built with this material and its role is added by hand.
    auto checker = std::make_shared<engine::Material>("lit");
    checker->name = "Tool Preview Checker";
    checker->SetTexture("_MainTex", Checker(0x222222, 0xFFFFFF, 8));
    checker->SetTextureScale("_MainTex", engine::Vector2(4, 1));
    for (float x : {-1.1f, 1.1f})
        Tinted(root, "Post", Cylinder(), 0xF2F2F2, ToolTint::Primary, Vector3(x, 1.0f, 0),
               Vector3(0.16f, 1.0f, 0.16f));
    GameObject* banner =
        Part(root, "Banner", Cube(), checker, Vector3(0, 1.9f, 0), Vector3(2.4f, 0.45f, 0.08f));
    Tint(*banner, ToolTint::Secondary);
}

void BoxingRingPreview(GameObject& root) {
    WearSkins(root, kBoxingRing, {}, Vector3(0, 1.5f, 0), 0.8f);
    Tinted(root, "Mat", RoundedCube(), 0x35C2F0, ToolTint::Primary, Vector3(0, 0.15f, 0),
           Vector3(2.2f, 0.3f, 2.2f));
    // The ring starts at 0.3, the top of the mat. Its posts stand 1.0 from the centre, inside the
    // mat's half width of 1.1.
    BuildBoxingRing(root, Vector3(0, 0.3f, 0), 1.0f);
}

void BowlingBallPreview(GameObject& root) {
    WearSkins(root, kBowlingBall, {}, Vector3(0, 1.9f, 0), 0.7f);
    GameObject* ball = Tinted(root, "Ball", Sphere(), 0x2F80ED, ToolTint::Primary,
                              Vector3(0, 1.0f, 0), Vector3(1.6f, 1.6f, 1.6f));
    // At 1.02 the ring is slightly larger than the ball it belongs to, which keeps it from sinking
    // into the surface.
    Tinted(*ball, "Stripe", Torus(0.08f), 0x1B4F9C, ToolTint::Secondary, Vector3::zero(),
           Vector3(1.02f, 1.02f, 1.02f), Vector3(90, 0, 0));
    // Offsets are in the ball's space, where its radius is 0.5. The holes lie at x -0.12, 0 and
    // 0.12, with the middle one raised to y 0.30, all close to the surface.
    for (int i = 0; i < 3; ++i)
        Tinted(*ball, "Hole", Sphere(), 0xFF9F1C, ToolTint::Accent,
               Vector3(-0.12f + i * 0.12f, 0.22f + (i == 1 ? 0.08f : 0.0f), -0.42f),
               Vector3(0.1f, 0.1f, 0.1f));
}

void TrampolinePreview(GameObject& root) {
    WearSkins(root, kTrampoline, {}, Vector3(0, 1.2f, 0), 0.8f);
    Tinted(root, "Sheet", Cylinder(), 0x35C2F0, ToolTint::Primary, Vector3(0, 0.8f, 0),
           Vector3(2.2f, 0.06f, 2.2f));
    Tinted(root, "Rim", Torus(0.07f), 0xFF6B6B, ToolTint::Secondary, Vector3(0, 0.8f, 0),
           Vector3(2.3f, 2.3f, 2.3f));
    for (int i = 0; i < 4; ++i) {
        // Starting at 45 degrees puts the legs on the diagonals, about 0.64 from the centre along
        // x and z. An unscaled cylinder is two units tall, so a y scale of 0.4 at height 0.4
        // reaches from the ground to the sheet at 0.8.
        const float a = (45.0f + i * 90.0f) * engine::Mathf::Deg2Rad;
        Tinted(root, "Leg", Cylinder(), 0x3D4350, ToolTint::Accent,
               Vector3(std::sin(a) * 0.9f, 0.4f, std::cos(a) * 0.9f), Vector3(0.1f, 0.4f, 0.1f));
    }
}
}  // namespace

// Parts are looked up by name at the moment of the call, so those listed must already be attached
// to the gear. Parts added later are not found and need their own tint. The ornament itself is not
// built here: only an anchor with its place and size is left for it.
void WearSkins(GameObject& gear, const std::string& tool, std::initializer_list<TintedPart> parts,
               Vector3 ornamentAt, float ornamentSize) {
    gear.AddComponent<ToolGear>()->toolName = tool;
    for (const TintedPart& part : parts)
        TintNamed(gear.transform(), part.first, part.second);
    GameObject* anchor = Child(gear, "Ornament", ornamentAt);
    anchor->AddComponent<ToolOrnamentAnchor>()->size = ornamentSize;
}

// The centre is the floor of the ring, and half is the distance from it to the posts along x and
// z. Only the spacing and the rope length follow half; post height, caps and thickness are fixed.
// With half 1.0 the ropes are 2.0 long and join the posts on each side.
void BuildBoxingRing(GameObject& parent, Vector3 centre, float half) {
    GameObject* ring = Child(parent, "Ring", centre);
    for (float x : {-half, half})
        for (float z : {-half, half}) {
            Tinted(*ring, "Ring Post", Cylinder(), 0x3D4350, ToolTint::Secondary,
                   Vector3(x, 0.55f, z), Vector3(0.14f, 0.55f, 0.14f));
            Tinted(*ring, "Ring Cap", Sphere(), 0xE84A5F, ToolTint::Accent, Vector3(x, 1.12f, z),
                   Vector3(0.22f, 0.22f, 0.22f));
        }
    // Ropes along the sides only: the runner comes in at the near end and
    // the punched figure leaves over the far one.
    for (float y : {0.55f, 0.95f})
        for (float x : {-half, half})
            Tinted(*ring, "Ring Rope", Cube(), 0xE84A5F, ToolTint::Accent, Vector3(x, y, 0),
                   Vector3(0.05f, 0.05f, half * 2.0f));
}

// Adds tint roles but no ToolGear and no ornament anchor, which come from WearSkins.
void BuildBallRack(GameObject& parent, Vector3 at) {
    GameObject* rack = Child(parent, "Ball Rack", at);
    Part(*rack, "Rack", RoundedCube(), Lit(0x3D4350, 0.5f), Vector3(0, 0.3f, 0),
         Vector3(0.7f, 0.6f, 2.2f));
    for (int i = 0; i < 3; ++i) {
        // The rack's top is at 0.6 and a ball of radius 0.3 is centred at 0.85, so it sinks in by
        // 0.05. Centres 0.7 apart leave 0.1 between balls. The roll of 0, 20 and 40 degrees sets
        // each stripe and hole differently.
        GameObject* ball = Tinted(*rack, "Ball", Sphere(), 0x2F80ED, ToolTint::Primary,
                                  Vector3(0, 0.85f, -0.7f + i * 0.7f), Vector3(0.6f, 0.6f, 0.6f),
                                  Vector3(0, -90, 20.0f * i));
        Tinted(*ball, "Stripe", Torus(0.08f), 0x1B4F9C, ToolTint::Secondary, Vector3::zero(),
               Vector3(1.02f, 1.02f, 1.02f), Vector3(90, 0, 0));
        Tinted(*ball, "Hole", Sphere(), 0xFF9F1C, ToolTint::Accent, Vector3(0, 0.25f, -0.42f),
               Vector3(0.12f, 0.12f, 0.12f));
    }
}

void RegisterToolTemplates() {
    // The pig template stands for the whole set: once it exists, nothing below is registered. A
    // template registered under that name beforehand would therefore keep all the others out.
    if (engine::Resources::HasTemplate(ToolGear::OrnamentTemplate("pig"))) return;
    // The builder functions are handed over here, not run. The four ornament names match those the
    // icon painter tests for, so a new ornament has to be added in both places.
    engine::Resources::RegisterTemplate(ToolGear::OrnamentTemplate("pig"), PigOrnament);
    engine::Resources::RegisterTemplate(ToolGear::OrnamentTemplate("panda"), PandaOrnament);
    engine::Resources::RegisterTemplate(ToolGear::OrnamentTemplate("frog"), FrogOrnament);
    engine::Resources::RegisterTemplate(ToolGear::OrnamentTemplate("crown"), CrownOrnament);
    engine::Resources::RegisterTemplate(ToolGear::PreviewTemplate(kScale), ScalePreview);
    engine::Resources::RegisterTemplate(ToolGear::PreviewTemplate(kFinishLine), FinishLinePreview);
    engine::Resources::RegisterTemplate(ToolGear::PreviewTemplate(kBoxingRing), BoxingRingPreview);
    engine::Resources::RegisterTemplate(ToolGear::PreviewTemplate(kBowlingBall),
                                        BowlingBallPreview);
    engine::Resources::RegisterTemplate(ToolGear::PreviewTemplate(kTrampoline), TrampolinePreview);
}

}  // namespace Content::Tools
