// The "Runner" template: the runner's object tree and its wiring.
//
//   Runner            Unit, FollowSpline, SplineController, kinematic Rigidbody
//     Collider        the capsule on the "Player" layer; scaled per weight level
//     Graphic         the model root: Animator, the Head and Body skinned meshes
//       Hips/...      the skeleton; Hips/Body Probe is the body on layer "Body"
//       Ragdoll       inactive until the runner dies: the physics copy (Ragdoll)
//       Voxel Body    with the voxel skin: the hidden body the voxels stand on
//     Head Bar        world-space canvas: ProgressBar, body-type text, slider (head_bar.cpp)

#include "content/runner/runner.h"

#include "content/figures/figure_rig.h"
#include "content/runner/head_bar.h"
#include "content/runner/runner_model.h"
#include "content/runner/runner_ragdoll.h"
#include "content/runner/voxel_runner.h"
#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/spline/spline_controller.h"
#include "game/camera/follow_spline.h"
#include "game/gameplay/game_layers.h"
#include "game/gameplay/unit.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
namespace Model = Content::RunnerModel;

namespace Content {

namespace {

GameObject* Child(GameObject& parent, const char* name, int layer) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->SetLayer(layer);
    return go;
}

// The body the trampoline finish feels: its own kinematic body, so its
// contacts reach only itself and never the runner's dispatch twice.
void BodyProbe(Transform& hips) {
    GameObject* probe = GameObject::Create("Body Probe", &hips);
    probe->SetLayer(GameLayers::Body);
    auto* body = probe->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* sphere = probe->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.45f);
    sphere->SetCenter(Vector3(0, 0.3f, 0));
}

void BuildRunner(GameObject& root) {
    root.SetLayer(GameLayers::Player);
    auto* rg = root.AddComponent<engine::Rigidbody>();
    rg->SetIsKinematic(true);
    rg->SetUseGravity(false);
    auto* controller = root.AddComponent<engine::SplineController>();
    auto* follow = root.AddComponent<FollowSpline>();
    follow->splineController = controller;
    Unit* unit = root.AddComponent<Unit>();
    unit->rg = rg;
    unit->followSpline = follow;
    unit->rotationLimit = 30.0f;
    unit->balanceRotationLimit = 35.0f;

    GameObject* colliderObject = Child(root, "Collider", GameLayers::Player);
    auto* capsule = colliderObject->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.9f);
    capsule->SetCenter(Vector3(0, 0.95f, 0));
    unit->collider = capsule;

    GameObject* model = Child(root, "Graphic", GameLayers::Player);
    std::vector<Transform*> bones = Content::Figure::BuildSkeleton(*model, Model::Model());
    auto* head = Content::Figure::AddSkinned(*model, "Head", Model::HeadMesh(), bones);
    auto* body = Content::Figure::AddSkinned(*model, "Body", Model::BodyMesh(), bones);
    body->castShadow = true;
    body->shadowRadius = 0.55f;
    // Copied before the body probe joins the skeleton: the ragdoll has no use for it.
    AddRunnerRagdoll(*unit, *model, bones, body);
    BodyProbe(*bones[Model::Hips]);
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetController(Model::Controller());
    unit->graphic = &model->transform();
    unit->anim = animator;
    unit->skinneds = {head, body};
    unit->progressBar = BuildHeadBar(root);
    // Worn from the start, so the first frames already show it; the shop's
    // dressing keeps it on or takes it off from then on.
    if (VoxelSkinChosen()) WearVoxels(*model, Model::RagdollMesh(), true);
}

}  // namespace

void RegisterRunner() {
    if (engine::Resources::HasTemplate(kRunnerTemplate)) return;
    engine::Resources::RegisterTemplate(kRunnerTemplate, BuildRunner);
}

}  // namespace Content
