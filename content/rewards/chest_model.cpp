/*
 * Builds the chest as three nested levels and returns the two that get animated. The outer pivot
 * stays free of scale and rotation, the body below it holds the size and a fixed tilt, and the
 * hinge inside the body carries whatever swings with the lid.
 */
#include "content/rewards/chest_model.h"

#include "content/track/track_look.h"
#include "engine/core/object.h"

namespace Content::Rewards {

using engine::GameObject;
using engine::Vector3;
using namespace Content::Look;

namespace {
constexpr uint32_t kWood = 0xB0642B;
constexpr uint32_t kWoodDark = 0x7A3F1A;
constexpr uint32_t kGold = 0xFFC21A;
}  // namespace

ChestModel BuildChestModel(GameObject& parent, float size) {
    ChestModel m;
    GameObject* pivot = Child(parent, "Chest");
    m.pivot = &pivot->transform();
    // Tipped towards the camera, so the lid's top reads from the front.
    GameObject* body = Child(*pivot, "Body");
    body->transform().SetLocalScale(Vector3::one() * size);
    body->transform().SetLocalEulerAngles({-28, 22, 0});

    Part(*body, "Box", RoundedCube(), Lit(kWood, 0.3f), Vector3(0, -0.12f, 0),
         Vector3(1.0f, 0.55f, 0.66f));
    Part(*body, "Inside", Cube(), Unlit(0xFFE680), Vector3(0, 0.13f, 0),
         Vector3(0.88f, 0.04f, 0.54f));
    for (float x : {-0.32f, 0.32f})
        Part(*body, "Band", Cube(), Lit(kGold, 0.9f), Vector3(x, -0.12f, 0),
             Vector3(0.09f, 0.57f, 0.68f));
    Part(*body, "Rim", Cube(), Lit(kWoodDark, 0.3f), Vector3(0, -0.4f, 0),
         Vector3(1.03f, 0.06f, 0.69f));

    // Half the box's 0.66 depth is 0.33, so the hinge lies on the back edge. The lid's own offset
    // of -0.33 brings it back over the box, and turning the hinge swings it about that edge
    // instead of its middle.
    GameObject* hinge = Child(*body, "Lid Hinge", Vector3(0, 0.15f, 0.33f));
    m.lid = &hinge->transform();
    Part(*hinge, "Lid", RoundedCube(), Lit(kWood, 0.3f), Vector3(0, 0.12f, -0.33f),
         Vector3(1.02f, 0.26f, 0.68f));
    for (float x : {-0.32f, 0.32f})
        Part(*hinge, "Lid Band", Cube(), Lit(kGold, 0.9f), Vector3(x, 0.12f, -0.33f),
             Vector3(0.09f, 0.28f, 0.7f));
    Part(*hinge, "Lock", RoundedCube(), Lit(kGold, 0.9f), Vector3(0, 0.0f, -0.69f),
         Vector3(0.2f, 0.24f, 0.06f));
    Part(*hinge, "Keyhole", Cube(), Unlit(0x3D2A10), Vector3(0, -0.02f, -0.725f),
         Vector3(0.04f, 0.1f, 0.02f));
    Shine(*hinge, Vector3(-0.3f, 0.26f, -0.55f), 0.08f);
    return m;
}

}  // namespace Content::Rewards
