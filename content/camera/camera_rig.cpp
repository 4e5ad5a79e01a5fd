#include "content/camera/camera_rig.h"

#include <iterator>

#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/camera/camera_manager.h"
#include "game/camera/transform_follower.h"

namespace Content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector3;
using HC::Core::CameraPreset;
using HC::Core::TransformFollower;
using Preset = CameraPreset::PresetType;

constexpr int kUiLayer = 5;  // the engine's built-in "UI" layer

// Framed for a portrait 540 x 960 screen: from behind and above, the whole
// track width (about nine units) in view at the runner, the runner in the
// lower third and the track ahead above it.
constexpr Vector3 kRunOffset(0.0f, 7.5f, -11.5f);
constexpr Vector3 kRunEuler(20.0f, 0.0f, 0.0f);

const CameraPreset kPresets[] = {
    {Preset::Forward, kRunOffset, kRunEuler},
    // Closer and lower, for a livelier view of the runner.
    {Preset::Forward2, {0.0f, 5.5f, -8.5f}, {16.0f, 0.0f, 0.0f}},
    // From behind the runner's right shoulder.
    {Preset::Right, {5.5f, 5.0f, -7.0f}, {20.0f, -30.0f, 0.0f}},
};

// A light sky over a sunny low-poly world; the fog fades the far track into
// the horizon colour so the end of the view never pops.
void ApplyLook() {
    using engine::RenderSettings;
    RenderSettings::skyTopColor = Color(0.42f, 0.70f, 0.98f);
    RenderSettings::skyHorizonColor = Color(0.86f, 0.94f, 1.0f);
    RenderSettings::ambientSkyColor = Color(0.74f, 0.80f, 0.92f);
    RenderSettings::ambientGroundColor = Color(0.54f, 0.48f, 0.42f);
    RenderSettings::ambientIntensity = 1.0f;
    RenderSettings::fog = true;
    RenderSettings::fogColor = RenderSettings::skyHorizonColor;
    RenderSettings::fogStartDistance = 40.0f;
    RenderSettings::fogEndDistance = 120.0f;
}

TransformFollower* BuildFollower(GameObject& go) {
    auto* follower = go.AddComponent<TransformFollower>();
    // The manager sets the goal every frame; the rotation copies the runner's
    // track heading once the runner takes the camera.
    follower->positionMode = TransformFollower::PositionMode::manualMode;
    follower->rotationMode = TransformFollower::RotationMode::inheritMode;
    follower->positionOffset = kRunOffset;
    follower->eulerOffset = kRunEuler;
    follower->positionSmoothDamp = 0.08f;
    follower->rotationSmoothDamp = 0.15f;
    // Until the runner takes the camera, the rig's own unturned root stands
    // in as the target and the camera holds its start view.
    follower->target = go.transform().parent();
    follower->targetPosition = kRunOffset;
    go.transform().SetPosition(kRunOffset);
    go.transform().SetEulerAngles(kRunEuler);
    return follower;
}

engine::Camera* BuildMainCamera(GameObject& go) {
    go.SetTag("MainCamera");
    auto* camera = go.AddComponent<engine::Camera>();
    camera->fieldOfView = 62.0f;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 150.0f;
    camera->clearFlags = engine::Camera::ClearFlags::Sky;
    camera->backgroundColor = engine::RenderSettings::skyHorizonColor;
    camera->cullingMask = static_cast<int>(~engine::Layers::Bit(kUiLayer));
    return camera;
}

// Shines down and forward over the camera's shoulder, so faces toward the
// camera are lit and the round shadows fall ahead of the figures.
void BuildLight(engine::Transform& camera) {
    GameObject* go = GameObject::Create("Directional Light", &camera);
    go->transform().SetLocalPosition({0.0f, 4.0f, -2.0f});
    go->transform().SetLocalEulerAngles({32.0f, 18.0f, 0.0f});
    auto* light = go->AddComponent<engine::Light>();
    light->color = Color(1.0f, 0.96f, 0.88f);
    light->intensity = 0.75f;
}

// Kept for screen conversions of the user interface; the canvases draw
// themselves, so it renders nothing.
engine::Camera* BuildUiCamera(engine::Transform& root) {
    GameObject* go = GameObject::Create("UI Camera", &root);
    go->SetLayer(kUiLayer);
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->clearFlags = engine::Camera::ClearFlags::Depth;
    camera->cullingMask = static_cast<int>(engine::Layers::Bit(kUiLayer));
    camera->depth = 1.0f;
    camera->SetEnabled(false);
    return camera;
}
}  // namespace

void BuildCameraRig(GameObject& root) {
    ApplyLook();
    auto* manager = root.AddComponent<HC::Core::CameraManager>();
    manager->cameraPresets.assign(std::begin(kPresets), std::end(kPresets));

    GameObject* cameraObject = GameObject::Create("Main Camera", &root.transform());
    manager->userCamera = BuildFollower(*cameraObject);
    manager->mainCamera = BuildMainCamera(*cameraObject);
    BuildLight(cameraObject->transform());
    manager->uiCamera = BuildUiCamera(root.transform());
}

void RegisterCameraTemplates() {
    engine::Resources::RegisterTemplate(kCameraRigTemplate, BuildCameraRig);
}

}  // namespace Content
