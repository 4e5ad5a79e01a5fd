#include "game/meta/rewards/reward_stage.h"

#include "game/ui/ui_manager.h"

void RewardStage::LateUpdate() {
    if (!camera) return;
    const UIManager* ui = UIManager::instance;
    const float height = ui && ui->mainCanvas ? ui->mainCanvas->size().y : 1920.0f;
    camera->orthographicSize = height * 0.5f / kCanvasUnitsPerWorldUnit;
}

void RewardStage::SetShown(bool shown) {
    gameObject()->SetActive(shown);
}

engine::Vector3 RewardStage::StagePoint(engine::Vector2 canvas, float z) const {
    const engine::Vector3 origin = transform()->position();
    return origin + engine::Vector3(canvas.x / kCanvasUnitsPerWorldUnit,
                                    canvas.y / kCanvasUnitsPerWorldUnit, z);
}
