// The six foods, oversized and glossy, and the coins: each a Food on the
// food layer with a trigger sphere, its model raised above the road.

#include <cmath>
#include <vector>

#include "content/track/track_look.h"
#include "content/track/track_templates.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "game/gameplay/food.h"
#include "game/gameplay/game_layers.h"

using engine::GameObject;
using engine::Vector3;
using namespace Content::Look;
using EatType = Food::EatType;

namespace Content {
namespace {

// Passed to Lit as the gloss of the shiny parts; matte ones such as the patty and the bones pass
// 0.4 instead.
constexpr float kGlossy = 0.85f;
// The trigger, the burst and the model share this height, so a change moves the three together.
constexpr float kFloat = 0.9f;  // how high the model floats above the road

// The food's root: the component, its trigger and its burst; returns the model.
GameObject& FoodRoot(GameObject& root, EatType type, std::vector<uint32_t> burstColors) {
    root.SetLayer(GameLayers::Food);
    // Centred on the model, the sphere reaches from 0.15 to 1.65 above the root. CoinTemplate
    // shrinks it afterwards.
    auto* sphere = root.AddComponent<engine::SphereCollider>();
    sphere->SetCenter(Vector3(0, kFloat, 0));
    sphere->SetRadius(0.75f);
    sphere->SetIsTrigger(true);
    auto* food = root.AddComponent<Food>();
    food->eatType = type;
    // The food keeps a pointer to this very collider, so a later change of its radius shows
    // through both.
    food->myCollider = sphere;

    // The burst hangs under the root beside the model, so scaling or turning "graphic" leaves it
    // alone.
    GameObject* burst = GameObject::Create("eatFx", &root.transform());
    burst->SetLayer(GameLayers::Food);
    burst->transform().SetLocalPosition(Vector3(0, kFloat, 0));
    auto* fx =
        burst->AddComponent<engine::ParticleSystem>(engine::ParticleSystem::Preset::Sparkles);
    // The preset's own colours go first; otherwise the food's colours would just be mixed in with
    // them.
    fx->settings.colors.clear();
    for (uint32_t c : burstColors)
        fx->settings.colors.push_back(Hex(c));
    fx->settings.burstCount = 18;
    fx->settings.spreadAngle = 70;
    food->eatFx = fx;

    // Part positions in the templates are relative to this model: y = 0 there is 0.9 above the
    // road, and negative heights are still above it.
    GameObject* model = GameObject::Create("graphic", &root.transform());
    model->SetLayer(GameLayers::Food);
    model->transform().SetLocalPosition(Vector3(0, kFloat, 0));
    return *model;
}

// Takes what Part returns and does nothing if that object has no MeshRenderer. Each food calls it
// for its one bulky part, so a food drops a single shadow instead of one per seed or sprinkle.
void CastShadow(GameObject* part, float radius) {
    if (auto* r = part->GetComponent<engine::MeshRenderer>()) {
        r->castShadow = true;
        r->shadowRadius = radius;
    }
}

// The layers are stacked by hand from the bottom bun at -0.32 to the top bun at 0.14; changing one
// thickness means moving the layers above it.
void BurgerTemplate(GameObject& root) {
    using namespace Palette;
    GameObject& m = FoodRoot(root, EatType::Burger, {BunBrown, Cheese, Lettuce});
    CastShadow(Part(m, "bun bottom", Cylinder(), Lit(BunBrown, kGlossy), {0, -0.32f, 0},
                    {1.3f, 0.12f, 1.3f}),
               0.7f);
    Part(m, "patty", Cylinder(), Lit(Patty, 0.4f), {0, -0.14f, 0}, {1.42f, 0.09f, 1.42f});
    // Turned by 45 degrees, the square's corners reach 0.88 from the middle, past the patty's
    // 0.71, so they stick out of the burger.
    Part(m, "cheese", Cube(), Lit(Cheese, kGlossy), {0, -0.03f, 0}, {1.25f, 0.04f, 1.25f},
         {0, 45, 0});
    Part(m, "lettuce", Cylinder(), Lit(Lettuce, kGlossy), {0, 0.03f, 0}, {1.46f, 0.03f, 1.46f});
    Part(m, "tomato", Cylinder(), Lit(Tomato, kGlossy), {0, 0.09f, 0}, {1.2f, 0.04f, 1.2f});
    Part(m, "bun top", Sphere(), Lit(BunBrown, kGlossy), {0, 0.14f, 0}, {1.34f, 0.75f, 1.34f});
    // Steps of 1.25 radians spread five seeds almost evenly, as 5 x 1.25 = 6.25 is just short of a
    // full turn. The height 0.46 lies on the bun: at 0.35 from the axis its surface is about 0.32
    // above its centre at 0.14.
    for (int i = 0; i < 5; ++i) {
        float a = i * 1.25f;
        // The factor 57.3 turns radians into degrees, so the second seed, at 1.25 radians, is
        // turned by about 72 degrees.
        Part(m, "seed", Sphere(), Lit(Bone, kGlossy),
             {0.35f * std::cos(a), 0.46f, 0.35f * std::sin(a)}, {0.1f, 0.05f, 0.06f},
             {0, a * 57.3f, 0});
    }
    Shine(m, {-0.25f, 0.42f, -0.35f}, 0.18f);
}

void FriesTemplate(GameObject& root) {
    using namespace Palette;
    GameObject& m = FoodRoot(root, EatType::Free, {Fries, FriesBox});
    // Each row is a stick's x, its height and its tilt about z in degrees. The sticks are 1.0
    // long, so their lower ends stay between about -0.38 and -0.1, hidden in the box, whose top is
    // near 0.22.
    const float sticks[7][3] = {{-0.3f, 0.15f, -8}, {-0.15f, 0.3f, 4}, {0.0f, 0.22f, -2},
                                {0.15f, 0.35f, 6},  {0.3f, 0.12f, -5}, {-0.07f, 0.4f, 9},
                                {0.22f, 0.28f, -10}};
    for (const auto& s : sticks)
        Part(m, "fry", Cube(), Lit(Fries, kGlossy), {s[0], s[1], 0.02f}, {0.13f, 1.0f, 0.13f},
             {0, 0, s[2]});
    CastShadow(
        Part(m, "box", RoundedCube(), Lit(FriesBox, kGlossy), {0, -0.2f, 0}, {1.0f, 0.85f, 0.55f}),
        0.6f);
    // The box's front is at z = -0.275, so this thin badge stands out of it by about 0.02 on the
    // runner's side.
    Part(m, "badge", Sphere(), Lit(Cheese, kGlossy), {0, -0.15f, -0.27f}, {0.35f, 0.35f, 0.05f});
    Shine(m, {-0.3f, 0.0f, -0.28f}, 0.14f);
}

void ChickenTemplate(GameObject& root) {
    using namespace Palette;
    GameObject& m = FoodRoot(root, EatType::Chiken, {Chicken, Bone});
    CastShadow(Part(m, "meat", Sphere(), Lit(Chicken, kGlossy), {0, 0.05f, -0.1f},
                    {0.95f, 0.9f, 1.25f}, {-30, 0, 0}),
               0.6f);
    Part(m, "bone", Cylinder(), Lit(Bone, 0.4f), {0, -0.25f, 0.55f}, {0.16f, 0.3f, 0.16f},
         {60, 0, 0});
    // The two knobs are 0.22 wide but 0.18 apart, so they overlap and read as one forked bone end.
    Part(m, "knob left", Sphere(), Lit(Bone, 0.4f), {-0.09f, -0.42f, 0.85f},
         Vector3::one() * 0.22f);
    Part(m, "knob right", Sphere(), Lit(Bone, 0.4f), {0.09f, -0.42f, 0.85f},
         Vector3::one() * 0.22f);
    Shine(m, {-0.25f, 0.3f, -0.45f}, 0.18f);
}

void ColaTemplate(GameObject& root) {
    using namespace Palette;
    GameObject& m = FoodRoot(root, EatType::Cola, {Cola, ColaLid});
    CastShadow(Part(m, "cup", Cylinder(), Lit(Cola, kGlossy), {0, -0.1f, 0}, {0.8f, 0.6f, 0.8f}),
               0.5f);
    // Slightly wider than the cup (0.82 against 0.8), so the band's surface lies outside the cup's
    // and the two don't flicker.
    Part(m, "band", Cylinder(), Lit(ColaLid, kGlossy), {0, -0.05f, 0}, {0.82f, 0.1f, 0.82f});
    Part(m, "lid", Cylinder(), Lit(ColaLid, kGlossy), {0, 0.53f, 0}, {0.9f, 0.05f, 0.9f});
    Part(m, "straw", Cylinder(), Lit(Straw, kGlossy), {0.1f, 0.85f, 0}, {0.08f, 0.4f, 0.08f},
         {0, 0, -12});
    Shine(m, {-0.22f, 0.2f, -0.33f}, 0.14f);
}

void DonutTemplate(GameObject& root) {
    using namespace Palette;
    GameObject& m = FoodRoot(root, EatType::Donut, {Dough, Icing});
    // The ring stands up and faces the runner.
    CastShadow(Part(m, "dough", Torus(0.24f), Lit(Dough, kGlossy), Vector3::zero(),
                    Vector3::one() * 1.3f, {90, 0, 0}),
               0.6f);
    // Shifted 0.07 towards the runner, so the icing covers the front of the dough and leaves the
    // back bare.
    Part(m, "icing", Torus(0.2f), Lit(Icing, kGlossy), {0, 0, -0.07f}, {1.32f, 1.32f, 1.1f},
         {90, 0, 0});
    const uint32_t sprinkles[] = {Cheese, Lettuce, 0x5BC0EB, 0xFFFFFF};
    // Ten steps of 0.63 radians close the ring at about 6.3. The four colours repeat in turn, so
    // the first two come up three times and the others twice.
    for (int i = 0; i < 10; ++i) {
        float a = i * 0.63f;
        // The turn uses 80 instead of 57.3 degrees per radian, so sprinkles don't all point along
        // the ring: the second sits at 36 degrees but is turned by 50.
        Part(m, "sprinkle", Cube(), Lit(sprinkles[i % 4], kGlossy),
             {0.65f * std::cos(a), 0.65f * std::sin(a), -0.33f}, {0.12f, 0.04f, 0.04f},
             {0, 0, a * 80.0f});
    }
    Shine(m, {-0.4f, 0.45f, -0.3f}, 0.16f);
}

void MuffinTemplate(GameObject& root) {
    using namespace Palette;
    GameObject& m = FoodRoot(root, EatType::Muffin, {MuffinTop, MuffinCup});
    CastShadow(
        Part(m, "cup", Cylinder(), Lit(MuffinCup, kGlossy), {0, -0.25f, 0}, {0.95f, 0.3f, 0.95f}),
        0.55f);
    // The dome spans -0.3 to 0.5 and the cup ends at 0.05, so its lower part is sunk into the cup
    // while its wider middle hangs over the rim.
    Part(m, "top", Sphere(), Lit(MuffinTop, kGlossy), {0, 0.1f, 0}, {1.15f, 0.8f, 1.15f});
    // Six steps of 1.05 radians make one full turn; at height 0.42 the chips are half buried in
    // the dome.
    for (int i = 0; i < 6; ++i) {
        float a = i * 1.05f;
        Part(m, "chip", Cube(), Lit(Patty, 0.4f), {0.32f * std::cos(a), 0.42f, 0.32f * std::sin(a)},
             Vector3::one() * 0.1f, {20, a * 57.3f, 10});
    }
    Shine(m, {-0.25f, 0.35f, -0.35f}, 0.16f);
}

// A coin pays Settings.moneyCount; its calories stay 0.
void CoinTemplate(GameObject& root) {
    using namespace Palette;
    GameObject& m = FoodRoot(root, EatType::Money, {Gold, 0xFFF3B0});
    // Must follow FoodRoot, which adds the sphere. In a row the coins are 1.5 apart, where spheres
    // of 0.75 would touch; 0.55 leaves 0.4 between neighbours.
    if (auto* sphere = root.GetComponent<engine::SphereCollider>()) sphere->SetRadius(0.55f);
    CastShadow(Part(m, "coin", Cylinder(), Lit(Gold, kGlossy), Vector3::zero(), {0.8f, 0.06f, 0.8f},
                    {90, 0, 0}),
               0.35f);
    // The upright coin's face is at z = -0.06, so rim and mark are placed at -0.07 to stand out in
    // front of it.
    Part(m, "rim", Torus(0.06f), Lit(GoldDark, kGlossy), {0, 0, -0.07f}, {0.66f, 0.66f, 0.4f},
         {90, 0, 0});
    Part(m, "mark", Cube(), Lit(GoldDark, kGlossy), {0, 0, -0.07f}, {0.12f, 0.36f, 0.04f});
    Shine(m, {-0.18f, 0.18f, -0.09f}, 0.1f);
}

// Five coins in a row; a placement with useChildObjects lays them along the road.
void CoinRowTemplate(GameObject& root) {
    // The coins sit at z = 0, 1.5, 3, 4.5 and 6. Each child is a complete coin with its own Food
    // and trigger; the row's root gets neither.
    for (int i = 0; i < 5; ++i) {
        GameObject* coin = GameObject::Create("Coin", &root.transform());
        coin->transform().SetLocalPosition(Vector3(0, 0, i * 1.5f));
        CoinTemplate(*coin);
    }
}

}  // namespace

void RegisterFoodTemplates() {
    // A lookup has to match these names to the letter, including "Free" for the fries and
    // "Chiken", which follow the spelling of EatType.
    engine::Resources::RegisterTemplate("Burger", BurgerTemplate);
    engine::Resources::RegisterTemplate("Free", FriesTemplate);
    engine::Resources::RegisterTemplate("Chiken", ChickenTemplate);
    engine::Resources::RegisterTemplate("Cola", ColaTemplate);
    engine::Resources::RegisterTemplate("Donut", DonutTemplate);
    engine::Resources::RegisterTemplate("Muffin", MuffinTemplate);
    engine::Resources::RegisterTemplate("Coin", CoinTemplate);
    engine::Resources::RegisterTemplate("Coin Row", CoinRowTemplate);
}

}  // namespace Content
