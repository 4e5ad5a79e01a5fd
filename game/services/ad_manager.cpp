/*
 * Carries advertisements from the mediation service to the callers that ask for them. Awake finds
 * the service and initialises it; OnMediationInitialized then subscribes to the formats that have
 * an ad unit id and starts the first loads. A show request either answers its caller at once or
 * keeps the callback, pauses the game and leaves the rest to the service's notifications, which
 * continue the game, load the next advertisement and report the outcome. The two on-screen flags
 * keep one format's failure from resuming the game under the other, and ADtimeStamp, set by both
 * formats, holds back interstitials.
 */
#include "game/services/ad_manager.h"

#include <cmath>
#include <vector>

#include "engine/audio/source.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/services/attribution.h"
#include "engine/tween/tweens.h"
#include "game/core/audio_handler.h"
#include "game/core/loading.h"
#include "game/core/time_manager.h"
#include "game/services/events_manager.h"

using engine::AdMediation;
using Ev = EventsManager::SendEventType;
using Ad = EventsManager::SendEventADType;

namespace {
// The cool-down runs on unscaled time, because PauseGame sets the time scale to 0 and a scaled
// clock would stand still.
float UnscaledNow() {
    return static_cast<float>(engine::Time::unscaledTime());
}

// Subscribes and remembers how to unsubscribe, so a manager that goes
// (tests, shut-down) leaves no handler behind in a service that stays.
template <typename... Args, typename F>
void Listen(engine::Event<Args...>& event, F handler, std::function<void()>& unsubscribe) {
    auto id = event.Subscribe(std::move(handler));
    auto previous = std::move(unsubscribe);
    // Each call wraps the function built so far, so running the last one undoes the subscriptions
    // in the order they were made. The event is held by reference and must still exist at that
    // moment.
    unsubscribe = [previous, &event, id] {
        if (previous) previous();
        event.Unsubscribe(id);
    };
}
}  // namespace

// ---- Creation and initialisation ---------------------------------------------

void ADManager::Awake() {
    instance = this;
    interstitialAdUnitId = androidInterstitialAdUnitId;
    rewardedAdUnitId = androidRewardedAdUnitId;
    bannerADUnitId = androidBannerADUnitId;

    if (engine::Scene* scene = gameObject()->scene())
        loading_ = scene->FindObjectOfType<HC::Core::Loading>(true);

    service_ = AdMediation::current();
    engine::DontDestroyOnLoad(gameObject());
    // The instance stays set without a service, so requests still get an answer: a rewarded one
    // hears false and an interstitial caller goes on at once.
    if (!service_) {
        engine::Log::Warning("ads: no ad mediation service installed; advertisements are off");
        return;
    }
    // Subscribing comes before Initialize, so that a service which reports back immediately is
    // still heard.
    Listen(
        service_->initialized, [this] { OnMediationInitialized(); }, unsubscribe_);
    // A service that was initialised earlier may not raise the event again, so its handler is run
    // directly.
    if (service_->isInitialized()) {
        OnMediationInitialized();
        return;
    }
    service_->Initialize({applicationKey, storedUserConsent()});
}

void ADManager::OnDestroy() {
    Unsubscribe();
    // Another manager may have taken over the instance since, and it must not be cleared by this
    // one.
    if (instance == this) instance = nullptr;
}

void ADManager::Unsubscribe() {
    // A service replaced meanwhile took its subscribers with it.
    if (unsubscribe_ && service_ == AdMediation::current()) unsubscribe_();
    unsubscribe_ = nullptr;
    // The scene event does not belong to the ad service, so its subscription is kept apart and
    // undone even when the service has been replaced.
    if (sceneUnsubscribe_) sceneUnsubscribe_();
    sceneUnsubscribe_ = nullptr;
}

void ADManager::OnMediationInitialized() {
    AdMediation* service = service_;
    if (!service) return;
    if (mediationDebug)
        engine::Log::Info("ads: mediation initialised (the local service has no debugging screen)");
    // The consent screen appears only when the service requires consent, does not have it yet, and
    // the loading screen was found.
    if (service->consentRequired() && loading_ && !service->hasUserConsent()) loading_->ShowGDPR();
    if (enableAds) {
        // An empty ad unit id leaves that format off: no handlers are attached and nothing is
        // loaded for it.
        if (!interstitialAdUnitId.empty()) InitializeInterstitialAds(*service);
        if (!rewardedAdUnitId.empty()) InitializeRewardedAds(*service);
        if (!bannerADUnitId.empty()) InitializeBannerAds(*service);
    }
    // This stands outside the enableAds test, so attribution starts even with advertisements
    // turned off.
    ActivateAttribution();
}

void ADManager::ActivateAttribution() {
    if (auto* attribution = GetComponentInChildren<engine::AttributionComponent>(true))
        attribution->gameObject()->SetActive(true);
}

// Attempt 1 waits 2 seconds, attempt 2 waits 4 and attempt 5 waits 32. The callers raise their
// counter before calling, and a successful load sets it back to 0. The life token goes along
// because the delayed call uses this manager.
void ADManager::RetryLater(int attempt, void (ADManager::*load)()) {
    const float delay = std::pow(2.0f, static_cast<float>(attempt));
    engine::DelayedCalls::Add(
        delay, [this, load] { (this->*load)(); }, false, lifeToken());
}

// ---- Consent ------------------------------------------------------------------

void ADManager::SetUserConsent(bool given) {
    // The answer is stored even when no service is installed, so the next Awake can pass it on.
    if (AdMediation* service = AdMediation::current()) service->SetConsent(given);
    engine::PlayerPrefs::SetInt(kConsentKey, given ? 1 : 0);
    engine::PlayerPrefs::Save();
}

// No stored answer reads the same as a refusal.
bool ADManager::storedUserConsent() {
    return engine::PlayerPrefs::GetInt(kConsentKey, 0) == 1;
}

// ---- Pause and continue -----------------------------------------------------

void ADManager::PauseGame() {
    HC::Core::TimeManager::SetTimescale(0.0f);
    // The banner handler reads this flag, so banners loaded behind a full-screen advertisement are
    // not reported as watched.
    isADPlaying = true;
    if (auto* audio = HC::Core::AudioHandler::instance)
        if (audio->musicSource) audio->musicSource->Pause();
    engine::Tweens::SetTimeScaleOfPlaying(0.0f);
}

void ADManager::ContinueGame() {
    // The time scale and the tweens go back to 1, not to a remembered value, so any other speed in
    // use before the pause has to be set again by its owner.
    HC::Core::TimeManager::SetTimescale(1.0f);
    isADPlaying = false;
    if (auto* audio = HC::Core::AudioHandler::instance) {
        engine::AudioSource* music = audio->musicSource;
        // With music turned off by the player, the source is left as it is.
        if (music && HC::Core::AudioHandler::musicOn()) {
            // A paused source still counts as playing: resume it where it was.
            if (music->isPaused())
                music->UnPause();
            else if (!music->isPlaying())
                music->Play();
        }
    }
    engine::Tweens::SetTimeScaleOfPlaying(1.0f);
}

// ---- Interstitial ---------------------------------------------------------------

void ADManager::InitializeInterstitialAds(AdMediation& service) {
    auto& events = service.interstitial;
    Listen(
        events.loaded, [this](const engine::AdInfo&) { retryAttempt = 0; }, unsubscribe_);
    Listen(
        events.loadFailed,
        [this](const std::string&, const engine::AdError&) {
            ++retryAttempt;
            RetryLater(retryAttempt, &ADManager::LoadInterstitial);
        },
        unsubscribe_);
    Listen(
        events.displayFailed,
        [this](const engine::AdInfo&, const engine::AdError&) { OnInterstitialDisplayFailed(); },
        unsubscribe_);
    Listen(
        events.hidden, [this](const engine::AdInfo&) { OnInterstitialHidden(); }, unsubscribe_);
    Listen(
        events.clicked, [this](const engine::AdInfo&) { OnInterstitialClicked(); }, unsubscribe_);
    // The first load comes after the handlers are attached, or an early answer could be missed and
    // no retry would follow.
    LoadInterstitial();
}

void ADManager::LoadInterstitial() {
    if (service_ && !interstitialAdUnitId.empty()) service_->LoadInterstitial(interstitialAdUnitId);
}

void ADManager::ShowInterstitialAd(const std::string& adPlacement,
                                   std::function<void()> onHideCallback) {
    ADManager* manager = instance;
    // During the cool-down the caller goes on at once and nothing is sent to analytics. An
    // interstitial closed at 100 seconds blocks the next until 140, and a reward granted at 100
    // blocks it until 130.
    if (!manager || !manager->enableAds || UnscaledNow() < ADtimeStamp) {
        if (onHideCallback) onHideCallback();
        return;
    }
    manager->interstitialLastEventFired = false;
    manager->interstitialPlacement = adPlacement;
    AdMediation* service = manager->service_;
    const std::string& id = manager->interstitialAdUnitId;
    if (service && !id.empty() && service->IsInterstitialReady(id)) {
        if (onHideCallback) onInterstitialHideCallback = std::move(onHideCallback);
        manager->interstitialOnScreen_ = true;
        service->ShowInterstitial(id, adPlacement);
        PauseGame();
        EventsManager::SendEvent_ads(Ev::video_ads_available, Ad::interstitial, adPlacement,
                                     "success");
        EventsManager::SendEvent_ads(Ev::video_ads_started, Ad::interstitial, adPlacement, "start");
        return;
    }
    // Nothing is ready, so the caller is released here. No load is started, because one follows
    // each closed or failed showing and RetryLater repeats failed loads.
    if (onHideCallback) onHideCallback();
    EventsManager::SendEvent_ads(Ev::video_ads_available, Ad::interstitial, adPlacement,
                                 "not_available");
}

void ADManager::OnInterstitialHidden() {
    interstitialOnScreen_ = false;
    if (onInterstitialHideCallback) {
        // The callback is taken out and cleared before it runs, so it runs once and one stored
        // during the call is not wiped.
        auto callback = std::move(onInterstitialHideCallback);
        onInterstitialHideCallback = nullptr;
        callback();
    }
    ContinueGame();
    LoadInterstitial();
    // The cool-down counts from the closing, not from the moment the advertisement opened.
    ADtimeStamp = UnscaledNow() + kInterstitialCooldown;
    // A click has already set this flag, so one showing reports either "clicked" or "watched", not
    // both.
    if (!interstitialLastEventFired) {
        interstitialLastEventFired = true;
        EventsManager::SendEvent_ads(Ev::video_ads_watch, Ad::interstitial, interstitialPlacement,
                                     "watched");
    }
}

// The caller waits for the advertisement to close; one that never showed
// must let it go on just the same.
void ADManager::OnInterstitialDisplayFailed() {
    interstitialOnScreen_ = false;
    // A rewarded video may be the reason this one was refused, and the game must stay paused
    // beneath it. No cool-down is set here, so the next request may try again straight away.
    if (!rewardedOnScreen_) ContinueGame();
    LoadInterstitial();
    if (onInterstitialHideCallback) {
        auto callback = std::move(onInterstitialHideCallback);
        onInterstitialHideCallback = nullptr;
        callback();
    }
}

void ADManager::OnInterstitialClicked() {
    if (interstitialLastEventFired) return;
    interstitialLastEventFired = true;
    EventsManager::SendEvent_ads(Ev::video_ads_watch, Ad::interstitial, interstitialPlacement,
                                 "clicked");
}

// ---- Rewarded -------------------------------------------------------------------

void ADManager::InitializeRewardedAds(AdMediation& service) {
    auto& events = service.rewarded;
    Listen(
        events.loaded, [this](const engine::AdInfo&) { rewardedRetryAttempt = 0; }, unsubscribe_);
    Listen(
        events.loadFailed,
        [this](const std::string&, const engine::AdError&) {
            ++rewardedRetryAttempt;
            RetryLater(rewardedRetryAttempt, &ADManager::LoadRewardedAd);
        },
        unsubscribe_);
    Listen(
        events.displayFailed,
        [this](const engine::AdInfo&, const engine::AdError&) { OnRewardedDisplayFailed(); },
        unsubscribe_);
    Listen(
        events.clicked, [this](const engine::AdInfo&) { OnRewardedClicked(); }, unsubscribe_);
    Listen(
        events.hidden, [this](const engine::AdInfo&) { OnRewardedHidden(); }, unsubscribe_);
    Listen(
        events.rewardReceived,
        [this](const engine::AdInfo&, const engine::AdReward&) {
            OnRewardedAdReceivedRewardEvent();
        },
        unsubscribe_);
    // As with interstitials, loading starts once the handlers are in place. The retry counter is
    // separate, so failures of one format do not lengthen the wait of the other.
    LoadRewardedAd();
}

void ADManager::LoadRewardedAd() {
    if (service_ && !rewardedAdUnitId.empty()) service_->LoadRewarded(rewardedAdUnitId);
}

void ADManager::ShowRewardedAd(std::function<void(bool)> callback, const std::string& adPlacement) {
    ADManager* manager = instance;
    if (!manager || !manager->enableAds) {
        // No advertisements in this build: the reward is granted as is.
        if (callback) callback(true);
        return;
    }
    // These fields describe a single showing and are reset for each request. Unlike an
    // interstitial, a rewarded video is not held back by ADtimeStamp.
    manager->rewardRecived = false;
    manager->rewardVideoPlacement = adPlacement;
    manager->rewardLastEventFired = false;
    AdMediation* service = manager->service_;
    const std::string& id = manager->rewardedAdUnitId;
    if (service && !id.empty() && service->IsRewardedReady(id)) {
        manager->rewardedOnScreen_ = true;
        service->ShowRewarded(id, adPlacement);
        manager->rewardedCallback = std::move(callback);
        PauseGame();
        EventsManager::SendEvent_ads(Ev::video_ads_available, Ad::rewarded, adPlacement, "success");
        EventsManager::SendEvent_ads(Ev::video_ads_started, Ad::rewarded, adPlacement, "start");
        return;
    }
    // The caller hears false at once, which lets the upgrades screen turn its button back on.
    if (callback) callback(false);
    EventsManager::SendEvent_ads(Ev::video_ads_available, Ad::rewarded, adPlacement,
                                 "not_available");
}

void ADManager::OnRewardedAdReceivedRewardEvent() {
    // Set before the callback, since OnRewardedHidden reads it to tell a finished video from one
    // closed early. The game is not resumed here; that waits for the closing.
    rewardRecived = true;
    if (rewardedCallback) rewardedCallback(true);
    ADtimeStamp = UnscaledNow() + kRewardedCooldown;
    if (!rewardLastEventFired) {
        rewardLastEventFired = true;
        EventsManager::SendEvent_ads(Ev::video_ads_watch, Ad::rewarded, rewardVideoPlacement,
                                     "watched");
    }
}

void ADManager::OnRewardedHidden() {
    rewardedOnScreen_ = false;
    ContinueGame();
    LoadRewardedAd();
    // The caller has already heard true, so the closing must not follow it with false.
    if (rewardRecived) return;
    // After a click the outcome is already reported and "canceled" is left out, but the caller
    // still hears false below.
    if (!rewardLastEventFired) {
        EventsManager::SendEvent_ads(Ev::video_ads_watch, Ad::rewarded, rewardVideoPlacement,
                                     "canceled");
        rewardLastEventFired = true;
    }
    if (rewardedCallback) rewardedCallback(false);
}

// No reward without the video: the caller hears it, or it would wait for ever
// with its controls off.
void ADManager::OnRewardedDisplayFailed() {
    rewardedOnScreen_ = false;
    // Refused because another advertisement shows: that one still holds the game.
    if (!interstitialOnScreen_) ContinueGame();
    LoadRewardedAd();
    if (rewardRecived) return;
    if (auto callback = std::move(rewardedCallback)) {
        rewardedCallback = nullptr;
        callback(false);
    }
}

void ADManager::OnRewardedClicked() {
    // The first outcome reported for a showing stands: a click before the reward means "watched"
    // is not sent later, though the reward is still granted.
    if (rewardLastEventFired) return;
    rewardLastEventFired = true;
    EventsManager::SendEvent_ads(Ev::video_ads_watch, Ad::rewarded, rewardVideoPlacement,
                                 "clicked");
}

// ---- Banner ---------------------------------------------------------------------

void ADManager::InitializeBannerAds(AdMediation& service) {
    Listen(
        service.banner.loaded,
        [](const engine::AdInfo&) {
            if (!isADPlaying)
                EventsManager::SendEvent_ads(Ev::video_ads_watch, Ad::banner, kBannerPlacement,
                                             "watched");
        },
        unsubscribe_);
    Listen(
        service.banner.clicked,
        [](const engine::AdInfo&) {
            EventsManager::SendEvent_ads(Ev::video_ads_watch, Ad::banner, kBannerPlacement,
                                         "clicked");
        },
        unsubscribe_);
    Listen(
        engine::SceneManager::activeSceneChanged(),
        [this](const std::string& previous, engine::Scene* next) {
            // Only arriving from another scene counts; loading the game scene again from itself
            // does not ask for a banner.
            if (next && next->name() == kGameSceneName && previous != kGameSceneName)
                CreateBanner();
        },
        sceneUnsubscribe_);
}

void ADManager::CreateBanner() {
    // The flag is static, so it outlasts the manager and the banner is created once per process.
    if (bannerShowed) return;
    bannerShowed = true;
    if (!service_) return;
    service_->CreateBanner(bannerADUnitId, engine::Color::black());
    service_->ShowBanner(bannerADUnitId);
}
