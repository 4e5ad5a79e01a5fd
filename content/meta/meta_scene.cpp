/*
 * Assembles the meta game on one "Meta" object in the scene and connects parts that do not know
 * each other. The finish screen's restart is routed through the after-win sequence, and the shop
 * host receives callbacks for rendering icons and dressing models. The screens must already be
 * registered with the UI manager, because they are looked up here once and a missing one silently
 * skips its wiring.
 */
#include "content/meta/meta_scene.h"

#include "content/meta/preview_stage.h"
#include "content/skins/skin_figure.h"
#include "content/skins/wardrobe.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/effects/capture/realtime_capture.h"
#include "game/effects/voxel_skin.h"
#include "game/meta/after_win.h"
#include "game/meta/shop/shop_host.h"
#include "game/meta/upgrades/upgrade_effects.h"
#include "game/ui/ui_finish.h"
#include "game/ui/ui_manager.h"

namespace Content {

namespace {
// Takes over the restart of the finish screen: the sequence receives it as a callback to run when
// it is done. If the sequence no longer exists, the restart runs at once, so the player is never
// stuck on the finish screen for lack of it.
void WireSequence(AfterWinSequence* sequence, UIManager& ui) {
    UIFinish* finish = ui.GetModuleDirect<UIFinish>();
    if (!finish) return;
    engine::Ref<AfterWinSequence> ref(sequence);
    finish->beforeRestart = [ref](std::function<void()> restart) {
        if (AfterWinSequence* s = ref.get())
            s->Run(std::move(restart));
        else
            restart();
    };
}
}  // namespace

void BuildMetaGame(engine::Scene& scene, UIManager& ui) {
    engine::GameObject* meta = engine::GameObject::CreateIn(scene, "Meta");
    WireSequence(meta->AddComponent<AfterWinSequence>(), ui);
    meta->AddComponent<UpgradeEffects>();

    // Everything above works without a shop; the stage, the studio and the host below are left out
    // when there is none.
    UIShop* shop = ui.GetModuleDirect<UIShop>();
    if (!shop) return;
    Wardrobe::RegisterShopSkinTemplates();
    BuildPreviewStage(scene, *shop);
    engine::Ref<RealtimeCapture> capture(BuildIconStudio(scene));
    auto* host = meta->AddComponent<ShopHost>();
    host->shop = shop;
    // The Ref makes this a no-op once the studio's capture component is gone.
    host->prepare = [capture] {
        if (RealtimeCapture* c = capture.get()) RenderShopIcons(*c);
    };
    host->dress = [](engine::GameObject& model, const std::vector<const UIShopItem*>& worn) {
        Wardrobe::Outfit outfit = Wardrobe::OutfitOf(worn);
        // The stored switch for trying the voxel skin out holds whatever the outfit.
        if (VoxelSkin::Selected()) outfit.voxels = true;
        Wardrobe::Dress(model, outfit);
    };
}

}  // namespace Content
