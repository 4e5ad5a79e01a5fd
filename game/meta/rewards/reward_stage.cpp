/*
 * Keeps the stage camera matched to the canvas and puts the level to rest while the stage is
 * shown.
 */
#include "game/meta/rewards/reward_stage.h"

#include "game/core/stage.h"
#include "game/ui/ui_manager.h"

void RewardStage::LateUpdate() {
    if (!camera) return;
    const UIManager* ui = UIManager::instance;
    const float height = ui && ui->mainCanvas ? ui->mainCanvas->size().y : 1920.0f;
    // The orthographic size is half the visible height: a canvas 1920 high gives 960 / 100 = 9.6.
    camera->orthographicSize = height * 0.5f / kCanvasUnitsPerWorldUnit;
}

void RewardStage::SetShown(bool shown) {
    if (shown == gameObject()->activeSelf()) return;
    gameObject()->SetActive(shown);
    // The stage covers the whole screen: the level behind it rests until the
    // stage goes, so its bodies and figures cost nothing meanwhile.
    HC::Core::Stage* level = HC::Core::Stage::actualStage;
    if (shown) {
        // Only a level that was active is remembered, so hiding the stage does not wake one that
        // was already off.
        if (level && level->gameObject()->activeSelf()) {
            resting_ = engine::Ref<engine::GameObject>(level->gameObject());
            level->gameObject()->SetActive(false);
        }
    } else if (engine::GameObject* rested = resting_.get()) {
        rested->SetActive(true);
        resting_ = {};
    }
}

// Canvas (250, -100) becomes 2.5 right and 1 down from the stage's origin.
engine::Vector3 RewardStage::StagePoint(engine::Vector2 canvas, float z) const {
    const engine::Vector3 origin = transform()->position();
    return origin + engine::Vector3(canvas.x / kCanvasUnitsPerWorldUnit,
                                    canvas.y / kCanvasUnitsPerWorldUnit, z);
}
