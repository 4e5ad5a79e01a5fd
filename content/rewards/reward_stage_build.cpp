/*
 * Sets up an isolated scene corner for a reward game and the widget that shows it on a screen.
 * BuildRewardStage() makes the root, an orthographic camera and a gradient backdrop, then leaves
 * them inactive. AddStageView() reads the camera stored on the stage, so it has to come after.
 */
#include "content/rewards/reward_stage_build.h"

#include <memory>

#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/camera_view.h"
#include "engine/ui/rect_transform.h"
#include "game/meta/rewards/reward_stage.h"

namespace Content::Rewards {

namespace {
constexpr int kUiLayer = 5;

std::shared_ptr<engine::Material> GradientMaterial(const std::string& name, engine::Color top,
                                                   engine::Color bottom) {
    const std::string key = "Reward Backdrop " + name;
    // The name alone is the key: a second stage of the same name shares the first one's material,
    // and the colours passed with it are not used.
    if (auto m = engine::Resources::Get<engine::Material>(key)) return m;
    auto texture = std::make_shared<engine::Texture>(4, 64);
    // Row 0 is the bottom colour and row 63 exactly the top one, hence the division by 63 and not
    // 64.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 4; ++x)
            texture->SetPixel(x, y, engine::Color::Lerp(bottom, top, y / 63.0f));
    texture->Apply();
    auto m = std::make_shared<engine::Material>("unlit");
    m->name = key;
    m->SetTexture("_MainTex", texture);
    m->renderQueue = 1000;
    engine::Resources::Register<engine::Material>(key, m);
    return m;
}
}  // namespace

RewardStage* BuildRewardStage(engine::Scene& scene, const std::string& name, int n,
                              engine::Color top, engine::Color bottom) {
    engine::GameObject* root = engine::GameObject::CreateIn(scene, name);
    root->SetLayer(kUiLayer);
    // Stage 2, for example, stands at x 200 and y -3000; everything below is placed relative to
    // this.
    root->transform().SetPosition({n * kStageSpacing, kStageDepth, 0});
    auto* stage = root->AddComponent<RewardStage>();

    engine::GameObject* eye = engine::GameObject::Create("Stage Camera", &root->transform());
    eye->SetLayer(kUiLayer);
    eye->transform().SetLocalPosition({0, 0, -20});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 9.6f;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 60.0f;
    camera->clearFlags = engine::Camera::ClearFlags::Depth;
    // The camera draws this one layer only, so objects added to the stage later must be on it to
    // be seen.
    camera->cullingMask = static_cast<int>(1u << kUiLayer);
    // After the level's camera, before the screens.
    camera->depth = 5.0f;
    stage->camera = camera;

    engine::GameObject* backdrop = engine::GameObject::Create("Backdrop", &root->transform());
    backdrop->SetLayer(kUiLayer);
    // The camera is at -20, so the backdrop is 40 units away, inside the far plane of 60, with the
    // game's objects between them.
    backdrop->transform().SetLocalPosition({0, 0, 20});
    backdrop->transform().SetLocalScale({40, 40, 1});
    backdrop->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Quad();
    backdrop->AddComponent<engine::MeshRenderer>()->SetMaterial(
        GradientMaterial(name, top, bottom));
    root->SetActive(false);
    return stage;
}

void AddStageView(RewardStage& stage, engine::Transform* screen) {
    engine::GameObject* go = engine::GameObject::Create("Stage View", screen);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->Stretch();
    // The first sibling is drawn first, which keeps the picture behind the screen's other widgets.
    go->transform().SetSiblingIndex(0);
    auto* view = go->AddComponent<engine::CameraView>();
    view->SetCamera(stage.camera);
    // The whole screen at its own resolution: no more pixels are needed.
    view->supersample = 1.0f;
    view->maxSize = 2560;
    view->SetRaycastTarget(true);  // what lies below the game stays still
}

}  // namespace Content::Rewards
