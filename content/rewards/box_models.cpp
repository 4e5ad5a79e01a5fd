/*
 * Builds present boxes out of primitive parts and returns handles to the pieces that can be moved.
 * Both public builders go through one routine, which nests a root, a scaled and tilted model under
 * it, then the walls, floor, ribbons and lid. The returned BoxModel holds the root, the lid and
 * the wall pivots. The lucky box then adds stars to the finished model.
 */
#include "content/rewards/box_models.h"

#include "content/track/track_look.h"
#include "engine/core/object.h"

namespace Content::Rewards {

using engine::GameObject;
using engine::Vector3;
using namespace Content::Look;

namespace {
// A bow of two loops and a knot, on top of a lid.
void Bow(GameObject& parent, Vector3 at, uint32_t colour) {
    for (float side : {-1.0f, 1.0f})
        Part(parent, "Loop", Torus(0.22f), Lit(colour, 0.8f), at + Vector3(side * 0.2f, 0.14f, 0),
             Vector3(0.42f, 0.42f, 0.42f), Vector3(90, 0, side * 35.0f));
    Part(parent, "Knot", Sphere(), Lit(colour, 0.8f), at + Vector3(0, 0.06f, 0),
         Vector3(0.2f, 0.16f, 0.2f));
}

BoxModel Box(GameObject& parent, Vector3 at, float size, uint32_t colour, uint32_t ribbon,
             const char* name) {
    BoxModel m;
    GameObject* root = Child(parent, name, at);
    m.root = &root->transform();
    // Size and tilt sit on this child, so the root can be moved, turned or scaled without
    // overwriting them.
    GameObject* scaled = Child(*root, "Model");
    scaled->transform().SetLocalScale(Vector3::one() * size);
    scaled->transform().SetLocalEulerAngles({-12, 25, 0});
    // Four walls and a floor, so the box can fold away piece by piece.
    const struct {
        Vector3 at, size;
    } walls[] = {{{0, -0.02f, -0.46f}, {1.0f, 0.8f, 0.08f}},
                 {{0, -0.02f, 0.46f}, {1.0f, 0.8f, 0.08f}},
                 {{-0.46f, -0.02f, 0}, {0.08f, 0.8f, 1.0f}},
                 {{0.46f, -0.02f, 0}, {0.08f, 0.8f, 1.0f}},
                 {{0, -0.4f, 0}, {1.0f, 0.06f, 1.0f}}};
    // Each wall folds away about its own middle: a pivot of unit scale holds it.
    for (const auto& w : walls) {
        GameObject* pivot = Child(*scaled, "Wall", w.at);
        Part(*pivot, "Board", RoundedCube(), Lit(colour, 0.4f), Vector3::zero(), w.size);
        // Order follows the table: -Z, +Z, -X, +X, then the floor at index 4.
        m.walls.push_back(&pivot->transform());
    }
    // The wall's outer face is at 0.46 + 0.04 = 0.50, so a 0.02 thick strip centred at 0.51 lies
    // on it. It hangs on the model, so it doesn't follow a wall's pivot.
    Part(*scaled, "Ribbon", Cube(), Lit(ribbon, 0.8f), Vector3(0, -0.02f, -0.51f),
         Vector3(0.18f, 0.82f, 0.02f));
    Part(*scaled, "Ribbon", Cube(), Lit(ribbon, 0.8f), Vector3(-0.51f, -0.02f, 0),
         Vector3(0.02f, 0.82f, 0.18f));
    GameObject* lid = Child(*scaled, "Lid", Vector3(0, 0.44f, 0));
    m.lid = &lid->transform();
    Part(*lid, "Top", RoundedCube(), Lit(colour, 0.5f), Vector3::zero(),
         Vector3(1.1f, 0.22f, 1.1f));
    Part(*lid, "Ribbon", Cube(), Lit(ribbon, 0.8f), Vector3::zero(), Vector3(0.18f, 0.24f, 1.12f));
    Part(*lid, "Ribbon", Cube(), Lit(ribbon, 0.8f), Vector3::zero(), Vector3(1.12f, 0.24f, 0.18f));
    Bow(*lid, Vector3(0, 0.12f, 0), ribbon);
    Shine(*lid, Vector3(-0.35f, 0.12f, -0.4f), 0.1f);
    // Runs last, as it reaches only the children that exist by now.
    root->SetLayerRecursively(parent.layer());
    return m;
}
}  // namespace

BoxModel BuildLuckyBox(GameObject& parent, Vector3 at, float size) {
    BoxModel m = Box(parent, at, size, 0x9B5DE5, 0xFFC21A, "Lucky Box");
    // Child 0 is "Model", the only child Box gives the root.
    GameObject& model = *m.root->GetChild(0)->gameObject();
    for (int i = 0; i < 3; ++i)
        Part(model, "Star", Sphere(), Unlit(0xFFF3A0),
             Vector3(-0.3f + i * 0.3f, 0.1f - (i % 2) * 0.2f, -0.52f), Vector3(0.1f, 0.1f, 0.02f));
    // The stars came after Box's own layer pass, so they need another.
    model.SetLayerRecursively(parent.layer());
    return m;
}

BoxModel BuildGiftBox(GameObject& parent, Vector3 at, float size, uint32_t colour,
                      uint32_t ribbon) {
    return Box(parent, at, size, colour, ribbon, "Gift Box");
}

}  // namespace Content::Rewards
