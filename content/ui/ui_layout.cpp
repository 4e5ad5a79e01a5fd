/*
 * Puts one manager and one canvas on a root object, then hands the manager to each screen builder
 * in turn. The wallet goes only to the builders that take it. Later children draw over earlier
 * ones, so the call order is also the stacking order, and the black fade comes last.
 */
#include "content/ui/ui_layout.h"

#include "content/meta/meta_screens.h"
#include "content/ui/screen_builders.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "game/ui/ui_manager.h"

namespace Content {

UIManager* BuildUI(engine::Scene& scene, UserData* wallet) {
    using namespace Screens;
    engine::GameObject* root = engine::GameObject::CreateIn(scene, "Canvas");
    UIManager* ui = root->AddComponent<UIManager>();
    ui->mainCanvas = root->AddComponent<engine::Canvas>();
    ui->mainCanvas->referenceResolution = UIStyle::kReference;
    ui->mainCanvas->matchWidthOrHeight = 0.5f;
    ui->mainCanvas->sortOrder = 10;

    // BuildRewardControls looks up the start screen's module, so BuildStart has to come before it.
    BuildGame(*ui);
    BuildTutorial(*ui);
    BuildStart(*ui);
    BuildCounters(*ui);
    BuildMetaMenus(*ui, wallet);
    BuildMoneys(*ui, wallet);
    BuildPopups(*ui);
    BuildFinish(*ui);
    BuildFailed(*ui);
    BuildHome(*ui);
    BuildSettings(*ui);
    BuildRateUs(*ui);
    BuildAfterWinScreens(*ui);
    BuildDebug(*ui);
    BuildTools(*ui);
    BuildToolsControl(*ui);
    BuildChestRoom(*ui, wallet);
    BuildFortuneWheel(*ui);
    BuildRoulette(*ui);
    BuildLottery(*ui);
    BuildGifts(*ui, wallet);
    BuildOfflineEarnings(*ui, wallet);
    BuildRewardControls(*ui);
    BuildEffects(*ui);

    // On top of everything: opaque at start, cleared by the hub's first fade.
    engine::Image* fade =
        UIStyle::Fill("Black Fade", ui->transform())->gameObject()->AddComponent<engine::Image>();
    fade->SetColor(engine::Color::black());
    // Not a raycast target, so the sheet covering the canvas never catches clicks.
    fade->SetRaycastTarget(false);
    ui->cameraBlackFade = fade;
    return ui;
}

}  // namespace Content
