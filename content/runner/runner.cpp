// The "Runner" template: the runner's object tree and its wiring.
//
//   Runner            Unit, FollowSpline, SplineController, kinematic Rigidbody
//     Collider        the capsule on the "Player" layer; scaled per weight level
//     Graphic         the model root: Animator, the Head and Body skinned meshes
//       Hips/...      the skeleton; Hips/Body Probe is the body on layer "Body"
//     Head Bar        ProgressBar: slider, body-type text, fade group, fill quad

#include "content/runner/runner.h"

#include "content/runner/runner_model.h"
#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/builtin_assets.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/spline/spline_controller.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/camera/follow_spline.h"
#include "game/gameplay/game_layers.h"
#include "game/gameplay/progress_bar.h"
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

std::vector<Transform*> BuildSkeleton(GameObject& model) {
    std::vector<Transform*> bones;
    for (const Model::BoneInfo& info : Model::Bones()) {
        Transform* parent = info.parent < 0 ? &model.transform() : bones[info.parent];
        Vector3 parentRest =
            info.parent < 0 ? Vector3::zero() : Model::Bones()[info.parent].position;
        GameObject* bone = GameObject::Create(info.name, parent);
        bone->SetLayer(model.layer());
        bone->transform().SetLocalPosition(info.position - parentRest);
        bones.push_back(&bone->transform());
    }
    return bones;
}

engine::SkinnedMeshRenderer* Skinned(GameObject& model, const char* name,
                                     const Model::SkinnedPart& part,
                                     const std::vector<Transform*>& bones) {
    GameObject* go = Child(model, name, model.layer());
    auto* renderer = go->AddComponent<engine::SkinnedMeshRenderer>();
    renderer->SetSharedMesh(part.mesh, part.skin);
    renderer->SetBones(bones);
    renderer->SetRootBone(bones[Model::Hips]);
    auto material = std::make_shared<engine::Material>("lit");
    material->name = name;
    renderer->SetMaterial(material);
    return renderer;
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

engine::MeshRenderer* Quad(GameObject& parent, const char* name, Color color, float z) {
    GameObject* go = Child(parent, name, parent.layer());
    go->transform().SetLocalPosition(Vector3(0, 0, z));
    go->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Quad();
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    auto material = engine::builtin::NewTransparentMaterial();
    material->SetColor(color);
    renderer->SetMaterial(material);
    return renderer;
}

ProgressBar* HeadBar(GameObject& root) {
    GameObject* go = Child(root, "Head Bar", root.layer());
    go->transform().SetLocalPosition(Vector3(0, 3.0f, 0));
    auto* bar = go->AddComponent<ProgressBar>();
    bar->canvasGroup = go->AddComponent<engine::CanvasGroup>();
    bar->slider = Child(*go, "Slider", go->layer())->AddComponent<engine::Slider>();
    bar->slider->SetRange(0.0f, 1.0f);
    bar->slider->SetInteractable(false);
    bar->textBodyType = Child(*go, "Body Type", go->layer())->AddComponent<engine::Text>();
    bar->textBodyType->SetText("Very Skinny");

    GameObject* frame = Child(*go, "Frame", go->layer());
    frame->transform().SetLocalScale(Vector3(1.3f, 0.2f, 1.0f));
    bar->renderers.push_back(Quad(*frame, "Back", Color(0.15f, 0.12f, 0.2f, 1.0f), 0.01f));
    engine::MeshRenderer* fill = Quad(*frame, "Fill", Color(1.0f, 0.55f, 0.3f, 1.0f), 0.0f);
    fill->sortingOrder = 1;
    bar->renderers.push_back(fill);
    bar->fill = fill->transform();
    return bar;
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
    std::vector<Transform*> bones = BuildSkeleton(*model);
    auto* head = Skinned(*model, "Head", Model::HeadMesh(), bones);
    auto* body = Skinned(*model, "Body", Model::BodyMesh(), bones);
    body->castShadow = true;
    body->shadowRadius = 0.55f;
    BodyProbe(*bones[Model::Hips]);
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetController(Model::Controller());
    unit->graphic = &model->transform();
    unit->anim = animator;
    unit->skinneds = {head, body};
    unit->progressBar = HeadBar(root);
}

}  // namespace

void RegisterRunner() {
    if (engine::Resources::HasTemplate(kRunnerTemplate)) return;
    engine::Resources::RegisterTemplate(kRunnerTemplate, BuildRunner);
}

}  // namespace Content
