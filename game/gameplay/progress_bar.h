#pragma once
// The bar over the runner's head: the body-type name and a fatness slider,
// faded as a whole, kept facing the camera. A world-space fill quad (when
// set) shows the slider's value and the group's alpha in the scene.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class CanvasGroup;
class MeshRenderer;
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
    // The scene's drawing of the bar: a fill scaled along x by the slider's
    // value, and the renderers faded with the group.
    engine::Transform* fill = nullptr;
    std::vector<engine::MeshRenderer*> renderers;

    void Start() override { SetSliderSettings(0.0f); }
    void Update() override;
    void LateUpdate() override { SyncDrawing(); }

    void SetSliderSettings(float value);
    // Fades the whole bar: 0 hides it, 1 shows it.
    void BarFade(float value);
    void SliderAmount(float value);
    void MoveUpSlider(float value);
    void SetText(const std::string& text);

  private:
    void SyncDrawing();
};
