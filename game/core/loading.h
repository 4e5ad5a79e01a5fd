#pragma once
// The loading screen: fills the loading bar while the game scene "Game"
// loads in the background, gives the ad mediation service a short while to
// initialise, holds the game scene back while the consent panel waits for
// an answer, and finally lets the game scene become active.

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class AsyncOperation;
class CanvasGroup;
class Graphic;
class Slider;
}  // namespace engine

namespace HC::Core {

class Loading : public engine::Component {
  public:
    static constexpr const char* kGameSceneName = "Game";
    static constexpr float kPanelFadeTime = 0.3f;

    engine::Slider* loadingSlider = nullptr;
    // The consent panel.
    engine::CanvasGroup* gdpr = nullptr;
    // A black cover over everything, faded in during the last wait: the
    // screen dips to black into the game's own black start instead of
    // cutting to it.
    engine::Graphic* fadeOut = nullptr;
    static constexpr float kFadeOutTime = 0.4f;
    // The consent panel is shown and not yet answered.
    bool waitForGdpr = false;
    // Seconds still allowed for waiting on the ad mediation service.
    float timeOut = 3.0f;
    // The privacy-policy address, a setting of the build.
    std::string privacyPolicyURL;

    void Start() override;

    // Called by the ad manager when the service asks for consent.
    void ShowGDPR();
    // The panel's accept control.
    void AgreeGDPR();
    // The panel's link control.
    void GDPRLinks();

    // The bar's value (also kept when no slider is wired).
    float barValue() const { return bar_; }
    const std::shared_ptr<engine::AsyncOperation>& operation() const { return operation_; }

  private:
    engine::Routine LoadingSequence();
    void SetBar(float value);
    static bool AdServiceInitialized();

    std::shared_ptr<engine::AsyncOperation> operation_;
    float bar_ = 0.0f;
};

}  // namespace HC::Core
