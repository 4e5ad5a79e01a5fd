/*
 * Renders one camera view on demand and returns it as a texture that no longer depends on the
 * camera or the render target. CaptureTexture lends the camera a temporary target, poses and
 * renders it, and has CaptureTool copy the pixels. It then takes everything down again, including
 * the active render texture that the copy leaves set.
 */
#include "game/effects/capture/realtime_capture.h"

#include "engine/core/runtime.h"
#include "engine/render/graphics.h"

// Nothing here runs every frame, so the frame need not visit them.
[[maybe_unused]] static const bool kQuietRealtimeCapture =
    engine::Runtime::DeclareQuiet(typeid(RealtimeCapture));
// The declaration goes by exact type, so each component class needs its own.
[[maybe_unused]] static const bool kQuietCaptureTool =
    engine::Runtime::DeclareQuiet(typeid(CaptureTool));

std::shared_ptr<engine::Texture> CaptureTool::RenderTextureToTexture2D(
    const std::shared_ptr<engine::RenderTexture>& renderTexture) {
    // A null source gives an empty texture object, so callers get a valid pointer in every case.
    if (!renderTexture) return std::make_shared<engine::Texture>();
    auto texture =
        std::make_shared<engine::Texture>(renderTexture->width(), renderTexture->height());
    // Clear where nothing can be read (headless), as an empty capture would be.
    texture->Fill({0, 0, 0, 0});
    // ReadPixels reads from the active render texture, so the source has to be made active first.
    engine::Graphics::SetActiveRenderTexture(renderTexture);
    engine::Graphics::ReadPixels(*texture,
                                 {0, 0, static_cast<float>(renderTexture->width()),
                                  static_cast<float>(renderTexture->height())},
                                 0, 0);
    texture->Apply();
    return texture;
}

void RealtimeCapture::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Height comes before width here, the reverse of the texture constructors: passing 256, 128 gives
// a picture 128 wide and 256 high. Without a capture camera the result is a transparent texture of
// the requested size.
std::shared_ptr<engine::Texture> RealtimeCapture::CaptureTexture(engine::Vector3 cameraPosition,
                                                                 engine::Quaternion cameraRotation,
                                                                 int height, int width) {
    if (!captureCamera) {
        auto blank = std::make_shared<engine::Texture>(width, height);
        blank->Fill({0, 0, 0, 0});
        return blank;
    }
    auto target = std::make_shared<engine::RenderTexture>(width, height, 24);
    captureCamera->targetTexture = target;
    engine::GameObject* go = captureCamera->gameObject();
    // The object is active only for this one manual render. It is switched off afterwards whatever
    // its state was before.
    go->SetActive(true);
    go->transform().SetPosition(cameraPosition);
    go->transform().SetRotation(cameraRotation);
    captureCamera->Render();
    std::shared_ptr<engine::Texture> texture = CaptureTool::RenderTextureToTexture2D(target);
    go->SetActive(false);
    // The target must be neither active nor attached to the camera when it is released. The
    // returned texture holds its own copy of the pixels and stays valid.
    engine::Graphics::SetActiveRenderTexture(nullptr);
    captureCamera->targetTexture = nullptr;
    target->Release();
    return texture;
}
