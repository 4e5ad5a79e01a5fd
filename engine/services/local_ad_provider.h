#pragma once
// An ad mediation service that runs on the machine: advertisements are its
// own full-screen placeholder and a plain banner. What a real network
// decides (whether an advertisement fills, fails to load or to show, how
// long it runs) comes from its Config, so tests and headless runs choose.
//
// Every notification waits in a queue for the provider's tick (a hook after
// the frame's updates) and is raised there, on the main thread.
//
// While the placeholder shows it takes the pointer, as a full-screen
// advertisement on a phone does: nothing under it hears a press. A click on
// it is a press and a release on the card; the release of a touch that was
// already down when it opened is no click.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/draw2d.h"
#include "engine/services/ad_mediation.h"
#include "engine/services/ad_placeholder.h"

namespace engine {

class LocalAdProvider : public AdMediation {
  public:
    struct FormatConfig {
        bool fill = true;            // false: loads fail with "no fill"
        bool loadFails = false;      // loads fail with a network error
        bool displayFails = false;   // shows fail and use up the advertisement
        float seconds = 5.0f;        // the countdown
        float closableAfter = 5.0f;  // when the close control appears
    };
    // How one request goes, for a network whose requests each go their own way.
    enum class Outcome { Shown, LoadFails, DisplayFails, ClosedEarly };
    struct Config {
        float initSeconds = 0.1f;
        float loadSeconds = 0.5f;
        bool consentRequired = false;
        FormatConfig interstitial{true, false, false, 5.0f, 5.0f};
        FormatConfig rewarded{true, false, false, 15.0f, 0.0f};
        bool bannerFill = true;
        // At the end of the countdown the placeholder closes itself, for runs
        // with nobody to press the close control.
        bool autoClose = false;
        // Tick and take the pointer from frame hooks; off, the owner calls
        // Tick itself (which also reads the pointer).
        bool useFrameHook = true;
        // Draw the placeholder and the banners over everything else every
        // frame (a window or an off-screen capture; headless draws nothing).
        bool drawOverlay = false;
        // When set, asked at every load and every show, before the fixed
        // settings above: a load may fail, a show may fail, or the person
        // watching may close the advertisement as soon as it lets them.
        std::function<Outcome(AdFormat)> chooseOutcome;
    };

    LocalAdProvider();
    explicit LocalAdProvider(Config config);
    ~LocalAdProvider() override;
    LocalAdProvider(const LocalAdProvider&) = delete;
    LocalAdProvider& operator=(const LocalAdProvider&) = delete;

    const Config& config() const { return config_; }
    void SetConfig(Config config) { config_ = config; }

    void Initialize(const AdMediationSettings& settings) override;
    bool isInitialized() const override { return initialized_; }
    bool consentRequired() const override { return initialized_ && config_.consentRequired; }
    bool hasUserConsent() const override { return consent_; }
    void SetConsent(bool given) override { consent_ = given; }

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;
    void LoadRewarded(const std::string& adUnitId) override;
    bool IsRewardedReady(const std::string& adUnitId) const override;
    void ShowRewarded(const std::string& adUnitId, const std::string& placement) override;

    void CreateBanner(const std::string& adUnitId, Color background) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;

    // Advances the clocks by unscaled seconds, handles presses on the
    // placeholder and the banner (without the frame hooks), and raises the
    // waiting notifications.
    void Tick(float unscaledDelta);
    // Reads this frame's pointer for the placeholder and the banner; while the
    // placeholder shows, hides the pointer from everything after it.
    void HandlePointer();

    // Appends the visible banners and the placeholder, in screen pixels.
    void Draw(DrawList2D& list, float screenWidth, float screenHeight, float dpi) const;

    const AdPlaceholder& placeholder() const { return placeholder_; }
    // The close control, as a press on it would.
    bool ClosePlaceholder();
    // A press on the advertisement or the banner.
    void ClickPlaceholder();
    void ClickBanner(const std::string& adUnitId);

    struct BannerState {
        Color background;
        bool loaded = false;
        bool visible = true;
    };
    const BannerState* bannerState(const std::string& adUnitId) const;
    // Bottom centre, 320 × 50 points.
    static Rect BannerRect(float screenWidth, float screenHeight, float dpi);

  private:
    struct Slot {
        bool loading = false;
        bool ready = false;
    };
    using Slots = std::map<std::string, Slot>;

    void Later(float seconds, std::function<void()> fn);
    void Notify(std::function<void()> fn);
    void Load(AdFormat format, const std::string& adUnitId);
    void Show(AdFormat format, const std::string& adUnitId, const std::string& placement);
    FullScreenAdEvents& EventsOf(AdFormat format);
    const FormatConfig& ConfigOf(AdFormat format) const;
    Slots& SlotsOf(AdFormat format) {
        return format == AdFormat::Rewarded ? rewardedSlots_ : interstitialSlots_;
    }
    Outcome Chosen(AdFormat format) const;
    void CloseNow();
    void DrawOverlay();

    Config config_;
    bool initializing_ = false;
    bool initialized_ = false;
    bool consent_ = false;
    double clock_ = 0.0;
    struct Timer {
        double due;
        std::function<void()> fn;
    };
    std::vector<Timer> timers_;
    std::vector<std::function<void()>> notifications_;
    Slots interstitialSlots_, rewardedSlots_;
    std::map<std::string, BannerState> banners_;
    AdPlaceholder placeholder_;
    // The press under way began while the placeholder showed.
    bool pressedOnPlaceholder_ = false;
    Runtime::HookId hook_ = 0;
    Runtime::HookId inputHook_ = 0;
    Runtime::HookId drawHook_ = 0;
    DrawList2D overlay_;
};

}  // namespace engine
