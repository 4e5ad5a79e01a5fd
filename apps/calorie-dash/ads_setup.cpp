/*
 * Chooses and installs the local advertisement provider. A kind comes from a word or from the
 * headless flag, and InstallAds turns it into the configuration of a new provider handed to the
 * mediation. An unknown word gives no kind, which leaves the fallback to the caller.
 */
#include "ads_setup.h"

#include <memory>

#include "engine/services/ad_mediation.h"
#include "engine/services/local_ad_provider.h"

namespace {
// Long enough to be seen and read, short enough not to bore; the close
// control appears at the end, as on a phone.
constexpr float kInterstitialSeconds = 5.0f;
constexpr float kRewardedSeconds = 8.0f;
constexpr float kQuickSeconds = 1.0f;
}  // namespace

std::optional<AdsKind> ParseAdsKind(const std::string& word) {
    if (word == "window") return AdsKind::Window;
    if (word == "quick") return AdsKind::Quick;
    return std::nullopt;
}

AdsKind DefaultAdsKind(bool headless) {
    return headless ? AdsKind::Quick : AdsKind::Window;
}

void InstallAds(AdsKind kind, bool drawn) {
    engine::LocalAdProvider::Config config;
    config.drawOverlay = drawn;
    if (kind == AdsKind::Window) {
        // Both times are equal, so the close control comes only when the countdown is over: 5
        // seconds here, 8 for a rewarded card.
        config.interstitial.seconds = config.interstitial.closableAfter = kInterstitialSeconds;
        config.rewarded.seconds = config.rewarded.closableAfter = kRewardedSeconds;
        config.consentRequired = true;
    } else {
        config.interstitial.seconds = config.interstitial.closableAfter = kQuickSeconds;
        config.rewarded.seconds = config.rewarded.closableAfter = kQuickSeconds;
        config.autoClose = true;
    }
    engine::AdMediation::Install(std::make_shared<engine::LocalAdProvider>(config));
}
