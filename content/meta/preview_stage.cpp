/*
 * Builds two small sets for the shop's models and turns models into slot icons. The preview stage
 * gives the shop a holder for the chosen skin and a camera for its views; the icon studio provides
 * a capture camera that photographs one temporary model after another. Both cameras come from the
 * same helper and rely on the same layer, so whatever should be seen must be put on it. The shop
 * screen has to be built before the stage, and the studio before icons are rendered.
 */
#include "content/meta/preview_stage.h"

#include <cmath>
#include <memory>

#include "content/skins/wardrobe.h"
#include "engine/audio/source.h"
#include "engine/core/layers.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/ui/camera_view.h"
#include "game/effects/capture/realtime_capture.h"
#include "game/effects/capture/simple_play.h"
#include "game/effects/capture/sprite_player.h"
#include "game/meta/shop/shop_catalog.h"
#include "game/meta/shop/ui_shop.h"

namespace Content {

namespace {
using engine::GameObject;
using engine::Vector3;

constexpr Vector3 kStudioPlace{-10000.0f, 10000.0f, -10000.0f};
constexpr int kIconSize = 192;

int UiLayer() {
    return engine::Layers::NameToLayer("UI");
}

// Shared setup for both cameras. The background is cleared to zero alpha, which keeps the picture
// see-through around the model; the silhouettes depend on that alpha. The clip range of 0.5 to 40
// holds both subjects, about 7.6 units away on the stage and 4.75 in the studio. Anything not on
// the UI layer is invisible to these cameras.
engine::Camera* LayerCamera(GameObject& go, float fieldOfView) {
    go.SetLayer(UiLayer());
    auto* camera = go.AddComponent<engine::Camera>();
    camera->fieldOfView = fieldOfView;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 40.0f;
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 0};
    camera->cullingMask = static_cast<int>(engine::Layers::Bit(UiLayer()));
    camera->depth = -10;
    return camera;
}

// Twinkling stars behind the model: a flip-book of a star growing and fading.
void Twinkles(GameObject& stage) {
    // The texture is drawn once and kept under this name, so building another stage reuses it.
    auto star = engine::Resources::Get<engine::Texture>("Shop Twinkle");
    if (!star) {
        star = std::make_shared<engine::Texture>(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // 15.5 is the middle between pixels 0 and 31, which makes the star symmetric.
                float dx = std::fabs(x - 15.5f), dy = std::fabs(y - 15.5f);
                // Weighting the smaller distance three times leaves four thin arms along the axes.
                // At offsets 0.5 and 10.5 the alpha is 1 - (1.5 + 10.5) / 16 = 0.25, while at 10.5
                // and 10.5 the sum is 42 and the alpha clamps to 0.
                float a = std::clamp(1.0f - (std::min(dx, dy) * 3.0f + std::max(dx, dy)) / 16.0f,
                                     0.0f, 1.0f);
                star->SetPixel(x, y, {1, 0.95f, 0.7f, a});
            }
        star->Apply();
        engine::Resources::Register<engine::Texture>("Shop Twinkle", star);
    }
    const Vector3 places[] = {
        {-1.3f, 2.2f, 0.6f}, {1.2f, 1.6f, 0.6f}, {-0.9f, 0.7f, 0.6f}, {1.0f, 2.6f, 0.6f}};
    for (const Vector3& at : places) {
        GameObject* go = GameObject::Create("Twinkle", &stage.transform());
        go->SetLayer(UiLayer());
        go->transform().SetLocalPosition(at);
        auto* render = go->AddComponent<engine::SpriteRenderer>();
        // Drawn in the stage's own order, behind the model.
        go->AddComponent<SortingLayerExposed>();
        auto* player = go->AddComponent<SpritePlayer>();
        player->render = render;
        player->fps = 10;
        player->lookAtCamera = false;
        // The frames share one texture and differ in pixels per unit, so a smaller number means a
        // bigger star: 32 pixels at 90 make about 0.36 units, at 400 just 0.08. At 100000 the star
        // is too small to see, which serves as the dark pause. Six frames at 10 a second last 0.6
        // seconds.
        for (float ppu : {400.0f, 140.0f, 90.0f, 110.0f, 200.0f, 100000.0f})
            player->sprites.push_back(engine::Sprite::Create(star, {}, {0.5f, 0.5f}, ppu));
    }
}
}  // namespace

void BuildPreviewStage(engine::Scene& scene, UIShop& shop) {
    GameObject* stage = GameObject::CreateIn(scene, "Shop Preview");
    stage->SetLayer(UiLayer());
    stage->transform().SetPosition(UIShopItem::kPreviewPlace);
    // The model faces the camera, which looks the way the scene's light
    // shines, so its front is lit.
    stage->transform().SetEulerAngles({0, 180, 0});
    // An empty parent for the shown model, separate from the stage, so the shop can work on it
    // without moving the camera or the twinkles.
    GameObject* holder = GameObject::Create("Holder", &stage->transform());
    holder->SetLayer(UiLayer());
    shop.previewHolder = &holder->transform();
    Twinkles(*stage);

    GameObject* eye = GameObject::Create("Preview Camera", &stage->transform());
    // Level with the figure's middle, far enough back for the tallest hat.
    eye->transform().SetLocalPosition({0, 1.5f, 7.6f});
    // The stage's own half turn and this one cancel out: in the world the camera stands at z -7.6
    // from the stage and looks along +z, while the model, turned once, faces it.
    eye->transform().SetLocalEulerAngles({0, 180, 0});
    shop.previewCamera = LayerCamera(*eye, 27.0f);
    // Starts switched off, so the stage costs no drawing until the camera's object is activated.
    eye->SetActive(false);
    // Inactive children are included, so a view is found even while the shop screen is hidden.
    // Views added after this call get no camera.
    for (engine::CameraView* view : shop.GetComponentsInChildren<engine::CameraView>(true))
        view->SetCamera(shop.previewCamera);
}

// The studio itself stays where it is created: each capture passes the camera's position and
// rotation, so the camera needs no placing here. Its object is inactive and does not draw on its
// own.
RealtimeCapture* BuildIconStudio(engine::Scene& scene) {
    GameObject* studio = GameObject::CreateIn(scene, "Icon Studio");
    auto* capture = studio->AddComponent<RealtimeCapture>();
    GameObject* eye = GameObject::Create("Capture Camera", &studio->transform());
    capture->captureCamera = LayerCamera(*eye, 20.0f);
    eye->SetActive(false);
    return capture;
}

namespace {
// A locked item shows as a dark shape with the icon's outline.
std::shared_ptr<engine::Texture> Silhouette(const engine::Texture& icon) {
    // Works on a copy, because the coloured icon stays in use for the unlocked look. Colour is
    // replaced and alpha kept, so {200, 150, 90, 255} becomes {62, 52, 92, 255} and a clear pixel
    // stays clear.
    auto out = std::make_shared<engine::Texture>(icon);
    for (engine::Color32& p : out->pixels())
        p = {62, 52, 92, p.a};
    out->Apply();
    return out;
}

// Photographs one item on a temporary model. An item without a known wear, or whose wear has no
// icon builder, still yields a texture of icon size, so the caller can make sprites from the
// result in either case.
std::shared_ptr<engine::Texture> Capture(RealtimeCapture& capture, const UIShopItem& item) {
    const Content::Wardrobe::Wear* wear = Content::Wardrobe::Find(item.wear);
    if (!wear || !wear->icon) return std::make_shared<engine::Texture>(kIconSize, kIconSize);
    GameObject* model = GameObject::Create("Icon Model");
    model->SetLayer(UiLayer());
    model->transform().SetPosition(kStudioPlace);
    // Three-quarters from the front, facing the camera as it faces the light.
    model->transform().SetEulerAngles({0, 180 + 28, 0});
    wear->icon(*model, item);
    // Must follow the icon builder: parts it adds may be on another layer, and the capture camera
    // would leave them out.
    model->SetLayerRecursively(UiLayer());
    // The eye is 1.2 above and 4.6 in front of the model's place and is aimed back at it, so it
    // looks down by about 15 degrees.
    Vector3 eye = kStudioPlace + Vector3(0, 1.2f, -4.6f);
    engine::Quaternion look = engine::Quaternion::LookRotation(kStudioPlace - eye);
    auto texture = capture.CaptureTexture(eye, look, kIconSize, kIconSize);
    // Destroyed at once and not at the end of the frame, because the next item's model stands on
    // the same spot and this one would show up in its picture.
    engine::DestroyImmediate(model);
    return texture;
}
}  // namespace

void RenderShopIcons(RealtimeCapture& capture) {
    // The wears must be registered before the loop, since Capture looks them up and falls back to
    // an empty icon for an unknown one.
    Content::Wardrobe::RegisterShopWears();
    for (const auto& item : ShopCatalog::Shared().items) {
        // The catalogue is shared and keeps its sprites, so a later call captures just the items
        // still lacking an icon.
        if (item->unlockedIcon) continue;
        std::shared_ptr<engine::Texture> icon = Capture(capture, *item);
        item->unlockedIcon = engine::Sprite::Create(icon);
        item->lockedIcon = engine::Sprite::Create(Silhouette(*icon));
        // Entry 0 is reserved for the icon texture. An empty list gets that entry first; in a
        // longer one the first entry is replaced and the rest stay.
        if (item->additionalData.empty()) item->additionalData.emplace_back();
        item->additionalData[0] = icon;
    }
}

}  // namespace Content
