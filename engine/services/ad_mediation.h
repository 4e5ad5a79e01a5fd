#pragma once
// The ad mediation service as the game sees it: initialisation with an
// application key and the user's consent, interstitial and rewarded
// advertisements, and a banner. Notifications arrive as events, always on
// the main thread and never from inside the call that caused them (a Show
// returns before its `displayed` is raised).
//
// The application key is a build setting handed in by the caller.

#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace engine {

enum class AdFormat { Interstitial, Rewarded, Banner };

struct AdInfo {
    std::string adUnitId;
    std::string placement;  // empty for loads and banners
    AdFormat format = AdFormat::Interstitial;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label = "reward";
    int amount = 1;
};

struct AdMediationSettings {
    std::string applicationKey;
    bool hasUserConsent = false;  // the answer stored from an earlier launch
};

// The notifications of one full-screen kind.
struct FullScreenAdEvents {
    Event<const AdInfo&> loaded;
    Event<const std::string& /*adUnitId*/, const AdError&> loadFailed;
    Event<const AdInfo&, const AdError&> displayFailed;
    Event<const AdInfo&> displayed;
    Event<const AdInfo&> clicked;
    Event<const AdInfo&> hidden;
};

struct RewardedAdEvents : FullScreenAdEvents {
    Event<const AdInfo&, const AdReward&> rewardReceived;
};

struct BannerEvents {
    Event<const AdInfo&> loaded;
    Event<const AdInfo&> clicked;
};

class AdMediation {
  public:
    virtual ~AdMediation() = default;

    // `initialized` follows, once.
    virtual void Initialize(const AdMediationSettings& settings) = 0;
    virtual bool isInitialized() const = 0;
    // Whether the law asks this user for consent (known once initialised).
    virtual bool consentRequired() const = 0;
    virtual bool hasUserConsent() const = 0;
    virtual void SetConsent(bool given) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;

    virtual void LoadRewarded(const std::string& adUnitId) = 0;
    virtual bool IsRewardedReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewarded(const std::string& adUnitId, const std::string& placement) = 0;

    // A banner at the bottom centre of the screen.
    virtual void CreateBanner(const std::string& adUnitId, Color background) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    Event<> initialized;
    FullScreenAdEvents interstitial;
    RewardedAdEvents rewarded;
    BannerEvents banner;

    // The service the game uses; null until one is installed.
    static void Install(std::shared_ptr<AdMediation> service);
    static AdMediation* current();
};

}  // namespace engine
