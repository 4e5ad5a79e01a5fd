// The figures, each a tree like this:
//
//   Enemy root        Enemy, FigureMotion              (finish figures)
//     Graphic         at the hips' height; spun during the trampoline flight
//       Model         Animator, the skinned "Figure"
//         Hips/...    the skeleton, whose bones are the ragdoll's bodies;
//                     Hips has the RagdollLow (Bot) and the FloorProbe
//
//   Fitness Man       FitnessMan, RagdollLow (FitnnessMan), FigureMotion
//     Reach           the trainers' layer trigger the runner meets
//     Animated        Animator, the skinned "Body", the skeleton (Hips/...)
//     Ragdoll         inactive until knocked away: the jointed copy and its skin

#include "content/finish/finish_figures.h"

#include <memory>

#include "content/figures/figure_clips.h"
#include "content/figures/figure_motion.h"
#include "content/figures/figure_rig.h"
#include "content/finish/finish_wiring.h"
#include "content/track/track_look.h"
#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/physics/rigidbody.h"
#include "game/effects/ragdoll_builder.h"
#include "game/effects/ragdoll_low.h"
#include "game/gameplay/enemy.h"
#include "game/gameplay/fitness_man.h"
#include "game/gameplay/game_layers.h"

using Content::Look::Child;
using Content::Look::Hex;
using engine::GameObject;
using engine::Vector3;

namespace Content::Figures {

namespace {

// Channels of the figures' one mesh: the face and the fatness.
constexpr int kOuch = 0, kFat = 1;

// A look, made once, with its one-mesh skin and its animations.
struct Cast {
    Figure::Look look;
    Figure::Model model;
    Figure::SkinnedPart mesh;
    std::shared_ptr<const engine::AnimatorController> controller;
    // Fatness the figure is built with, 0..100.
    float fat = 0.0f;

    Cast(const Figure::Look& l, float fatness)
        : look(l), model(l), mesh(model.Merged({{"Ouch", -1, 0}, {"Fat", 0, 1}})), fat(fatness) {}
};

Figure::Look SportyLook() {
    Figure::Look l;
    l.skin = Hex(0xE8B48A);
    l.shirt = Hex(0x2F80ED);
    l.shorts = Hex(0x1B4F9C);
    l.shoes = Hex(0xFFFFFF);
    l.hair = Hex(0x2B1D14);
    l.size = Vector3(1.0f, 1.1f, 1.0f);
    l.shoulders = 1.22f;
    l.limbs = 1.15f;
    l.head = 0.9f;
    l.face = Figure::Face::Ouch;
    l.headband = true;
    l.wristbands = true;
    l.band = Hex(0xFFFFFF);
    return l;
}

const Cast& Trainer() {
    static const Cast cast = [] {
        Cast c(SportyLook(), 0.0f);
        c.controller = Figure::TrainerController(c.model);
        return c;
    }();
    return cast;
}

Cast MakeFigure(Kind kind) {
    Figure::Look l;
    l.face = Figure::Face::Ouch;
    Figure::Idle idle = Figure::Idle::Cheer;
    float fat = 0.0f;
    switch (kind) {
        case Kind::Boxer:
            l.shirt = Hex(0xE84A5F);
            l.shorts = Hex(0x2E3440);
            l.shoes = Hex(0xFFFFFF);
            l.hair = Hex(0x1E1B2E);
            l.size = Vector3(1.05f, 1.0f, 1.05f);
            l.shoulders = 1.1f;
            l.gloves = true;
            l.glove = Hex(0xD7262B);
            idle = Figure::Idle::Guard;
            fat = 35.0f;
            break;
        case Kind::Bowler:
            // Dressed like a pin: white with a red band.
            l.shirt = Hex(0xFFFFFF);
            l.shorts = Hex(0xE8432E);
            l.shoes = Hex(0xE8432E);
            l.hair = Hex(0xE8432E);
            l.size = Vector3(0.62f, 0.72f, 0.62f);
            l.head = 1.25f;
            l.headband = true;
            l.band = Hex(0xFFFFFF);
            break;
        case Kind::Jumper:
            l.shirt = Hex(0x9B5DE5);
            l.shorts = Hex(0x3D4350);
            l.shoes = Hex(0xFFC21A);
            l.hair = Hex(0xF2C14E);
            l.size = Vector3(0.95f, 0.95f, 0.95f);
            break;
    }
    Cast c(l, fat);
    c.controller = Figure::FigureController(c.model, idle);
    return c;
}

const Cast& FinishFigure(Kind kind) {
    static const Cast boxer = MakeFigure(Kind::Boxer);
    static const Cast bowler = MakeFigure(Kind::Bowler);
    static const Cast jumper = MakeFigure(Kind::Jumper);
    switch (kind) {
        case Kind::Boxer:
            return boxer;
        case Kind::Bowler:
            return bowler;
        case Kind::Jumper:
            break;
    }
    return jumper;
}

engine::SkinnedMeshRenderer* Skin(GameObject& parent, const char* name, const Cast& cast,
                                  const std::vector<engine::Transform*>& bones) {
    auto* skin = Figure::AddSkinned(parent, name, cast.mesh, bones);
    skin->SetBlendShapeWeight(kFat, cast.fat);
    skin->castShadow = true;
    skin->shadowRadius = 0.5f * cast.look.size.x;
    return skin;
}

}  // namespace

Enemy* BuildEnemy(GameObject& root, Kind kind, float mass) {
    const Cast& cast = FinishFigure(kind);
    auto* enemy = root.AddComponent<Enemy>();
    const float hipsHeight = cast.model.bones()[Figure::Hips].position.y;
    GameObject* graphic = Child(root, "Graphic", Vector3(0, hipsHeight, 0));
    // The boxer's stand turns it already; the others face the runner here.
    if (kind != Kind::Boxer) graphic->transform().SetLocalEulerAngles(Vector3(0, 180.0f, 0));
    GameObject* model = Child(*graphic, "Model", Vector3(0, -hipsHeight, 0));
    const std::vector<engine::Transform*> bones = Figure::BuildSkeleton(*model, cast.model);
    RagdollCopy rig =
        AddRagdollBodies(bones[Figure::Hips], Figure::RagdollShapes(cast.look, mass, root.layer()));
    engine::SkinnedMeshRenderer* skin = Skin(*model, "Figure", cast, bones);
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetController(cast.controller);

    GameObject* hips = bones[Figure::Hips]->gameObject();
    auto* ragdoll = hips->AddComponent<RagdollLow>();
    ragdoll->ragdollType = RagdollLow::RagdollType::Bot;
    ragdoll->rgs = rig.bodies;
    ragdoll->enemy = enemy;
    for (engine::Rigidbody* body : rig.bodies)
        body->SetIsKinematic(true);
    // The floor probe casts from the hips, about a body's half height up.
    // Only a punched figure bounces: there whichever part lands first
    // reports the landing.
    auto* probe = hips->AddComponent<FloorProbe>();
    probe->ragdoll = ragdoll;
    if (kind == Kind::Boxer)
        for (engine::Rigidbody* body : rig.bodies)
            if (body != rig.hip) body->gameObject()->AddComponent<FloorProbe>()->lead = probe;
    enemy->ragdollLow = ragdoll;
    enemy->graphic = &graphic->transform();

    auto* motion = root.AddComponent<FigureMotion>();
    motion->anim = animator;
    motion->hip = rig.hip;
    motion->limbs.assign(rig.bodies.begin() + 1, rig.bodies.end());
    for (engine::Rigidbody* limb : motion->limbs)
        SetInWorld(*limb, false);
    motion->face = skin;
    return enemy;
}

void BuildTrainer(GameObject& root) {
    const Cast& cast = Trainer();
    auto* trainer = root.AddComponent<FitnessMan>();
    trainer->curentSpeed = 4.5f;
    trainer->activeDistance = 20.0f;
    trainer->skipDistance = 1.2f;
    trainer->detectedPosition = 1.0f;
    trainer->delayUnitDead = 0.35f;

    GameObject* reach = Child(root, "Reach");
    reach->SetLayer(GameLayers::Trainer);
    trainer->myColl = Look::TriggerBox(*reach, Vector3(0, 1.0f, 0), Vector3(1.3f, 2.0f, 1.0f));

    GameObject* animated = Child(root, "Animated");
    const std::vector<engine::Transform*> bones = Figure::BuildSkeleton(*animated, cast.model);
    engine::SkinnedMeshRenderer* skin = Skin(*animated, "Body", cast, bones);
    auto* animator = animated->AddComponent<engine::Animator>();
    animator->SetController(cast.controller);
    trainer->anim = animator;
    trainer->skinnedMesh = skin;

    // Heavy parts, so the runner's punch (150 and up) throws it a few metres a second.
    RagdollCopy copy = BuildRagdollCopy(bones[Figure::Hips], &root.transform(), "Ragdoll",
                                        Figure::RagdollShapes(cast.look, 30.0f, root.layer()));
    for (engine::Rigidbody* body : copy.bodies) {
        body->SetDrag(0.2f);
        body->SetAngularDrag(0.4f);
    }
    engine::SkinnedMeshRenderer* ragdollSkin =
        Skin(*copy.root->gameObject(), "Ragdoll Body", cast, copy.bones);

    auto* ragdoll = root.AddComponent<RagdollLow>();
    ragdoll->ragdollType = RagdollLow::RagdollType::FitnnessMan;
    ragdoll->rgs = copy.bodies;
    ragdoll->originalHip = bones[Figure::Hips];
    ragdoll->ragdollBody = copy.bones;
    ragdoll->body = copy.root->gameObject();
    ragdoll->skin = ragdollSkin->gameObject();
    ragdoll->animationBody = animated;
    ragdoll->skinnedMeshAnimBody = skin;
    trainer->ragdollLow = ragdoll;

    root.AddComponent<FigureMotion>()->anim = animator;
}

}  // namespace Content::Figures
