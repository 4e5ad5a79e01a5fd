#pragma once
// Connects the game to the ad mediation service: initialises it, keeps one
// interstitial and one rewarded advertisement loaded (retrying failed loads
// after 2, 4, 8 ... seconds), shows them on request with a cool-down,
// pauses the game while one is on screen, reports every step to analytics,
// and shows a banner once the game scene is entered. Created in the loading
// scene, it lives for the whole process; callers use the static operations.
//
// An advertisement that cannot load or show never holds the game: callers
// are answered at once, or as soon as the service says it failed to show.

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/services/ad_mediation.h"

namespace HC::Core {
class Loading;
}

class ADManager : public engine::Component {
  public:
    static constexpr float kInterstitialCooldown = 40.0f;
    static constexpr float kRewardedCooldown = 30.0f;
    static constexpr const char* kBannerPlacement = "main screen";
    static constexpr const char* kGameSceneName = "Game";
    // The consent answer kept for later launches, since the service asks for
    // it again at every initialisation (int, 1 once accepted).
    static constexpr const char* kConsentKey = "AdsUserConsent";

    static inline ADManager* instance = nullptr;

    bool mediationDebug = false;
    bool enableAds = true;
    std::string iosInterstitialAdUnitId, iosRewardedAdUnitId, iosBannerADUnitId;
    std::string androidInterstitialAdUnitId, androidRewardedAdUnitId, androidBannerADUnitId;
    std::string interstitialAdUnitId, rewardedAdUnitId, bannerADUnitId;
    // The service's application key; a build setting.
    std::string applicationKey;

    // Unscaled time before which no interstitial is shown.
    static inline float ADtimeStamp = 0.0f;
    int retryAttempt = 0;
    int rewardedRetryAttempt = 0;
    static inline bool isADPlaying = false;
    static inline bool bannerShowed = false;
    std::string interstitialPlacement;
    bool interstitialLastEventFired = false;
    static inline std::function<void()> onInterstitialHideCallback;
    std::string rewardVideoPlacement;
    bool rewardRecived = false;
    bool rewardLastEventFired = false;
    std::function<void(bool)> rewardedCallback;

    // Runs onHideCallback (when given) once the game may go on: after the
    // advertisement closes, or at once when none is shown.
    static void ShowInterstitialAd(const std::string& adPlacement,
                                   std::function<void()> onHideCallback = nullptr);
    // Calls callback(true) once the reward is granted, callback(false) when
    // it is not (nothing loaded, or closed early).
    static void ShowRewardedAd(std::function<void(bool)> callback, const std::string& adPlacement);
    static void PauseGame();
    static void ContinueGame();
    // Tells the service the user's answer and keeps it for later launches.
    static void SetUserConsent(bool given);
    static bool storedUserConsent();

    void LoadInterstitial();
    void LoadRewardedAd();
    void CreateBanner();

    void Awake() override;
    void OnDestroy() override;

    // The service notifications, public so the flow reads in one place.
    void OnMediationInitialized();
    void OnInterstitialHidden();
    void OnInterstitialDisplayFailed();
    void OnInterstitialClicked();
    void OnRewardedAdReceivedRewardEvent();
    void OnRewardedHidden();
    void OnRewardedDisplayFailed();
    void OnRewardedClicked();

  private:
    void InitializeInterstitialAds(engine::AdMediation& service);
    void InitializeRewardedAds(engine::AdMediation& service);
    void InitializeBannerAds(engine::AdMediation& service);
    void ActivateAttribution();
    // The next load after 2^attempt seconds of scaled time.
    void RetryLater(int attempt, void (ADManager::*load)());
    void Unsubscribe();

    engine::Ref<HC::Core::Loading> loading_;
    // Shown and not yet closed: a refused show must not continue the game
    // under the advertisement that still covers it.
    bool interstitialOnScreen_ = false;
    bool rewardedOnScreen_ = false;
    engine::AdMediation* service_ = nullptr;
    // Undo the subscriptions to the service and to the scene changes.
    std::function<void()> unsubscribe_;
    std::function<void()> sceneUnsubscribe_;
};
