#pragma once
// The places far from the level where the shop's 3-D models stand: the
// preview stage, whose camera draws the selected skin into the shop screen,
// and the icon studio, whose capture camera renders every item's slot icon
// once when the game loads. Both see only the "UI" layer, which the main
// camera leaves out.

namespace engine {
class Scene;
}
class UIShop;
class RealtimeCapture;

namespace Content {

// Builds the stage and hands the shop its holder and camera.
void BuildPreviewStage(engine::Scene& scene, UIShop& shop);
// Builds the studio's capture camera.
RealtimeCapture* BuildIconStudio(engine::Scene& scene);
// Renders the icon of every catalogue item that has none yet: the owned look
// and a dark silhouette for a locked one.
void RenderShopIcons(RealtimeCapture& capture);

}  // namespace Content
