/*
 * Puts together, in code, a small scene for trying the voxel effect by hand. Registration only
 * hands the builder to the scene manager under the scene's name. The builder sets up the layers
 * first, because the floor and the figure are then placed on them, and goes on to the camera,
 * light and floor, the figure, the hint and the object that carries the test shot. The pieces keep
 * no pointers to each other; they share only the scene and its layers.
 */
#include "content/scenes/voxel_test_scene.h"

#include "content/figures/figure_rig.h"
#include "content/runner/runner_model.h"
#include "content/runner/voxel_runner.h"
#include "content/ui/ui_style.h"
#include "engine/anim/animator.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "game/effects/test_shot.h"
#include "game/gameplay/game_layers.h"

namespace Content {

namespace {
using engine::GameObject;
using engine::Scene;
using engine::Vector3;

void Stage(Scene& scene) {
    GameObject* eye = GameObject::CreateIn(scene, "Main Camera");
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->clearFlags = engine::Camera::ClearFlags::Sky;
    eye->transform().SetPosition(Vector3(0, 1.6f, 4.2f));
    eye->transform().LookAt(Vector3(0, 1.1f, 0));
    GameObject* sun = GameObject::CreateIn(scene, "Light");
    sun->AddComponent<engine::Light>();
    sun->transform().SetEulerAngles(Vector3(50, 150, 0));

    // The floor the shot voxels land on.
    GameObject* floor = GameObject::CreateIn(scene, "Floor");
    floor->SetLayer(GameLayers::Floor);
    floor->transform().SetLocalScale(Vector3(12, 1, 12));
    floor->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Plane();
    auto material = std::make_shared<engine::Material>("lit");
    material->SetColor(engine::Color::FromHex(0xFFD6EE));
    floor->AddComponent<engine::MeshRenderer>()->SetMaterial(material);
    // The box is one unit thick and centred half a unit down, so its top face lies at local y = 0
    // (-0.5 + 1 / 2). Changing the size without the centre would lift or sink the surface the
    // voxels land on.
    auto* ground = floor->AddComponent<engine::BoxCollider>();
    ground->SetCenter(Vector3(0, -0.5f, 0));
    ground->SetSize(Vector3(1, 1, 1));
}

// The runner's figure, running on the spot, with a collider the shots hit.
void Runner(Scene& scene) {
    GameObject* root = GameObject::CreateIn(scene, "Voxel Runner");
    root->SetLayer(GameLayers::Player);
    auto* capsule = root->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.5f);
    // The centre below is half this height, 2.3 / 2 = 1.15, so the capsule's lower end rests at
    // the root's origin. Change the two together.
    capsule->SetHeight(2.3f);
    capsule->SetCenter(Vector3(0, 1.15f, 0));
    GameObject* model = GameObject::Create("Graphic", &root->transform());
    model->SetLayer(GameLayers::Player);
    std::vector<engine::Transform*> bones = Figure::BuildSkeleton(*model, RunnerModel::Model());
    BuildVoxelCloud(*root, *model, bones, RunnerModel::RagdollMesh());
    AddVoxelShadow(*model, 0.55f);
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetController(RunnerModel::Controller());
    // Once the animator has started, so the trigger is not lost with its first reset.
    engine::Ref<engine::Animator> ref(animator);
    // The figure may be gone by the time this runs, so the call holds a Ref and asks it for the
    // animator again instead of keeping the raw pointer.
    engine::DelayedCalls::Add(0.2f, [ref] {
        if (engine::Animator* a = ref.get()) a->SetTrigger("_run");
    });
}

void Hint(Scene& scene) {
    GameObject* root = GameObject::CreateIn(scene, "Canvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = UIStyle::kReference;
    canvas->matchWidthOrHeight = 0.5f;
    UIStyle::Label("Hint", &root->transform(), UIStyle::kTop, {0, -160}, {1000, 200},
                   "VOXEL TEST\nTap the runner to shoot it", 64);
}

void BuildVoxelTestScene(Scene& scene) {
    GameLayers::Setup();
    Stage(scene);
    Runner(scene);
    Hint(scene);
    GameObject::CreateIn(scene, "Test Shot")->AddComponent<TestShot>();
}
}  // namespace

void RegisterVoxelTestScene() {
    engine::SceneManager::Register(kVoxelTestSceneName, BuildVoxelTestScene);
}

}  // namespace Content
