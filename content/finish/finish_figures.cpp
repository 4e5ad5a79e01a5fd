// The figures, each a tree like this:
//
//   Enemy root        Enemy                      (finish figures)
//     Body            Rigidbody, capsule, RagdollLow (Bot), FloorProbe
//       Graphic       the model, spun during the trampoline flight
//
//   Fitness Man       FitnessMan, RagdollLow (FitnnessMan)
//     Reach           the trainers' layer trigger the runner meets
//     Animated        the standing model (Hips/...)
//     Ragdoll         inactive until knocked away: the body and its model

#include "content/finish/finish_figures.h"

#include "content/finish/finish_wiring.h"
#include "content/track/track_look.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/effects/ragdoll_low.h"
#include "game/gameplay/enemy.h"
#include "game/gameplay/fitness_man.h"
#include "game/gameplay/game_layers.h"

using engine::GameObject;
using engine::Vector3;
using namespace Content::Look;

namespace Content::Figures {

namespace {
GameObject* Child(GameObject& parent, const char* name, Vector3 position = Vector3::zero()) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->SetLayer(parent.layer());
    go->transform().SetLocalPosition(position);
    return go;
}

engine::CapsuleCollider* Capsule(GameObject& go, float radius, float height, Vector3 center) {
    auto* capsule = go.AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(radius);
    capsule->SetHeight(height);
    capsule->SetCenter(center);
    return capsule;
}

void Limb(GameObject& parent, const char* name, uint32_t colour, Vector3 position, float length,
          float thickness, Vector3 euler = Vector3::zero()) {
    Part(parent, name, Cylinder(), Lit(colour, 0.3f), position,
         Vector3(thickness, length * 0.5f, thickness), euler);
}
}  // namespace

GameObject* Person(GameObject& parent, const Outfit& o, Vector3 hips) {
    GameObject* h = Child(parent, "Hips", hips);
    Part(*h, "pelvis", RoundedCube(), Lit(o.trousers, 0.3f), Vector3(0, 0, 0),
         Vector3(0.62f, 0.3f, 0.4f));
    Part(*h, "torso", RoundedCube(), Lit(o.shirt, 0.35f), Vector3(0, 0.42f, 0),
         Vector3(0.7f, 0.62f, 0.42f));
    Part(*h, "head", Sphere(), Lit(o.skin, 0.3f), Vector3(0, 1.0f, 0),
         Vector3(0.52f, 0.55f, 0.52f));
    Part(*h, "eye", Sphere(), Unlit(0x1E1B2E), Vector3(-0.1f, 1.05f, 0.24f),
         Vector3(0.07f, 0.09f, 0.05f));
    Part(*h, "eye", Sphere(), Unlit(0x1E1B2E), Vector3(0.1f, 1.05f, 0.24f),
         Vector3(0.07f, 0.09f, 0.05f));
    for (float side : {-1.0f, 1.0f}) {
        Limb(*h, "arm", o.shirt, Vector3(side * 0.45f, 0.42f, 0), 0.62f, 0.17f,
             Vector3(0, 0, side * 12.0f));
        Part(*h, "hand", Sphere(), Lit(o.skin, 0.3f), Vector3(side * 0.52f, 0.08f, 0),
             Vector3(0.17f, 0.17f, 0.17f));
        Limb(*h, "leg", o.trousers, Vector3(side * 0.17f, -0.5f, 0), 0.72f, 0.2f);
        Part(*h, "shoe", RoundedCube(), Lit(o.shoes, 0.4f), Vector3(side * 0.17f, -0.88f, 0.06f),
             Vector3(0.22f, 0.14f, 0.34f));
    }
    return h;
}

Enemy* BuildEnemy(GameObject& root, float mass, float radius, float height,
                  void (*dress)(GameObject& graphic)) {
    auto* enemy = root.AddComponent<Enemy>();
    // The body's origin is the capsule's centre, where the floor probe casts from.
    GameObject* body = Child(root, "Body", Vector3(0, height * 0.5f, 0));
    auto* rb = body->AddComponent<engine::Rigidbody>();
    rb->SetMass(mass);
    rb->SetIsKinematic(true);
    Capsule(*body, radius, height, Vector3::zero());
    auto* ragdoll = body->AddComponent<RagdollLow>();
    ragdoll->ragdollType = RagdollLow::RagdollType::Bot;
    ragdoll->rgs = {rb};
    ragdoll->enemy = enemy;
    body->AddComponent<FloorProbe>()->ragdoll = ragdoll;
    GameObject* graphic = Child(*body, "Graphic", Vector3(0, -height * 0.5f, 0));
    dress(*graphic);
    enemy->ragdollLow = ragdoll;
    enemy->graphic = &graphic->transform();
    return enemy;
}

void BoxerModel(GameObject& graphic) {
    Person(graphic, {0xE84A5F, 0x2E3440}, Vector3(0, 0.95f, 0));
    for (float side : {-1.0f, 1.0f})
        Part(graphic, "glove", Sphere(), Lit(0xD7262B, 0.7f), Vector3(side * 0.3f, 1.5f, 0.35f),
             Vector3(0.3f, 0.3f, 0.3f));
}

void PinModel(GameObject& graphic) {
    Part(graphic, "belly", Sphere(), Lit(0xFFFFFF, 0.8f), Vector3(0, 0.45f, 0),
         Vector3(0.46f, 0.7f, 0.46f));
    Part(graphic, "neck", Cylinder(), Lit(0xFFFFFF, 0.8f), Vector3(0, 0.9f, 0),
         Vector3(0.2f, 0.2f, 0.2f));
    Part(graphic, "stripe", Cylinder(), Lit(0xE8432E, 0.6f), Vector3(0, 0.92f, 0),
         Vector3(0.23f, 0.04f, 0.23f));
    Part(graphic, "head", Sphere(), Lit(0xFFFFFF, 0.8f), Vector3(0, 1.15f, 0),
         Vector3(0.28f, 0.32f, 0.28f));
}

void JumperModel(GameObject& graphic) {
    Person(graphic, {0x9B5DE5, 0x3D4350}, Vector3(0, 0.95f, 0));
}

void BuildTrainer(GameObject& root) {
    const Outfit sporty{0x2F80ED, 0x1B4F9C, 0xF4C7A1, 0xFFFFFF};
    auto* trainer = root.AddComponent<FitnessMan>();
    trainer->curentSpeed = 4.5f;
    trainer->activeDistance = 20.0f;
    trainer->skipDistance = 1.2f;
    trainer->detectedPosition = 1.0f;
    trainer->delayUnitDead = 0.35f;

    GameObject* reach = Child(root, "Reach");
    reach->SetLayer(GameLayers::Trainer);
    trainer->myColl = TriggerBox(*reach, Vector3(0, 1.0f, 0), Vector3(1.3f, 2.0f, 1.0f));

    GameObject* animated = Child(root, "Animated");
    GameObject* hips = Person(*animated, sporty, Vector3(0, 0.95f, 0));
    // A headband and wristbands: the trainer reads as sporty from afar.
    Part(*hips, "headband", Cylinder(), Lit(0xFFFFFF, 0.3f), Vector3(0, 1.13f, 0),
         Vector3(0.54f, 0.05f, 0.54f));

    GameObject* ragdollRoot = Child(root, "Ragdoll", Vector3(0, 0.95f, 0));
    auto* rb = ragdollRoot->AddComponent<engine::Rigidbody>();
    // Heavy, so the runner's punch (150 and up) throws it a few metres a second.
    rb->SetMass(30.0f);
    rb->SetDrag(0.2f);
    Capsule(*ragdollRoot, 0.4f, 1.9f, Vector3(0, 0.05f, 0));
    GameObject* ragdollHips = Person(*ragdollRoot, sporty, Vector3::zero());
    Part(*ragdollHips, "headband", Cylinder(), Lit(0xFFFFFF, 0.3f), Vector3(0, 1.13f, 0),
         Vector3(0.54f, 0.05f, 0.54f));
    ragdollRoot->SetActive(false);

    auto* ragdoll = root.AddComponent<RagdollLow>();
    ragdoll->ragdollType = RagdollLow::RagdollType::FitnnessMan;
    ragdoll->rgs = {rb};
    ragdoll->originalHip = &hips->transform();
    ragdoll->ragdollBody = {&ragdollRoot->transform()};
    ragdoll->body = ragdollRoot;
    ragdoll->animationBody = animated;
    trainer->ragdollLow = ragdoll;
}

}  // namespace Content::Figures
