#pragma once
// The bar over the runner's head: the body-type name and a fatness slider,
// faded as a whole, kept facing the camera. Its widgets live on a
// world-space canvas, so the scene camera draws them above the runner.

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class CanvasGroup;
class Slider;
class Text;
}  // namespace engine

class ProgressBar : public engine::Component {
  public:
    engine::Slider* slider = nullptr;
    engine::Text* textBodyType = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    // Euler angles the bar keeps so that it faces the camera.
    engine::Vector3 camOffSet;

    // Half the bar's width in world units, for keeping it on screen.
    float halfWidth = 1.05f;

    void Start() override { SetSliderSettings(0.0f); }
    void Update() override;
    // Slides the bar sideways towards the middle of the view while the runner
    // is near a side, so it is never cut at the screen's edge.
    void LateUpdate() override;

    void SetSliderSettings(float value);
    // Fades the whole bar: 0 hides it, 1 shows it.
    void BarFade(float value);
    void SliderAmount(float value);
    void MoveUpSlider(float value);
    void SetText(const std::string& text);
};
