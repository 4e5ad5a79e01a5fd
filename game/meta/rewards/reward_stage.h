#pragma once
// The 3-D stage a reward game plays on: a place far from the level, on the
// interface layer, drawn by a camera of its own between the level and the
// screens. The camera looks straight along +Z and is orthographic, sized so
// that one world unit is a hundred units of the interface's canvas: a point
// (x, y) of the stage lies under the canvas point (100x, 100y) from the
// centre, so the screens can put amounts and controls over 3-D objects.

#include "engine/core/object.h"
#include "engine/render/camera.h"

class RewardStage : public engine::Component {
  public:
    static constexpr float kCanvasUnitsPerWorldUnit = 100.0f;

    engine::Camera* camera = nullptr;

    // The camera follows the canvas's height, so a resized screen keeps the match.
    void LateUpdate() override;
    void OnEnable() override { LateUpdate(); }
    // Shows the stage (and its camera) or hides it. The level rests while
    // the stage covers it.
    void SetShown(bool shown);
    bool shown() const { return gameObject()->activeSelf(); }
    // A canvas point (from the centre) as a point of the stage, at depth z.
    engine::Vector3 StagePoint(engine::Vector2 canvas, float z = 0.0f) const;

  private:
    engine::Ref<engine::GameObject> resting_;
};
