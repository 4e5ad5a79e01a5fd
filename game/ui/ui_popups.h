#pragma once
// Short feedback effects laid over the game: a popup button that slides in
// and runs an action when pressed, confetti and smiley bursts with sound and
// haptics, a scale-and-white-flash transition, a "+N" coin pickup label, a
// "+1" label rising from a world point, and a one-line popup text.

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/particles.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ui/ui_screen.h"

namespace HC::Core {

class UIPopups : public UIScreen {
  public:
    engine::Text* popupText = nullptr;
    // Template of the rising "+1" label.
    engine::Text* addPointsText = nullptr;
    // The coin pickup label; a text widget sits on the same object.
    engine::CanvasGroup* coinsPickup = nullptr;
    // Authored; no operation uses them.
    engine::Image* feverModePopup = nullptr;
    engine::CanvasGroup* feverModeGroup = nullptr;
    engine::Slider* feverModeSlider = nullptr;
    engine::ParticleSystem* confetti = nullptr;
    engine::ParticleSystem* smiles = nullptr;
    engine::RectTransform* scaleTransition = nullptr;
    engine::Image* whiteFade = nullptr;
    engine::Button* popupButton = nullptr;
    bool popupShowed = false;
    engine::Vector2 transitionMinScale{0.4f, 0.4f};
    engine::Vector2 transitionMaxScale{3.0f, 3.0f};
    int lastCoins = 0;

    void PopupButton(std::function<void()> clickEvent);
    void HidePopupButton();
    void ExplodeConfetti(float delay, const std::string& soundClip);
    void ExplodeSmiles(float delay, const std::string& soundClip);
    void ScaleTransition();
    void CoinPickup(int coins);
    void CountOneAtPoint(engine::Vector3 worldPos);
    void PopupOneText(const std::string& text);

  private:
    void Explode(engine::ParticleSystem* burst, float delay, const std::string& soundClip,
                 bool heavy);
};

}  // namespace HC::Core
