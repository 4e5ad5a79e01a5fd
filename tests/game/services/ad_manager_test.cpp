/*
 * Drives ADManager's static requests against a local provider that plays placeholder
 * advertisements, and checks what the game sees of them: callbacks, the pause, the cool-down,
 * analytics events, loads, the banner and the music. A test installs a provider, makes the manager
 * and lets time pass until the first loads are done; Ready() does these three steps. Requests then
 * go through the fixture's helpers, whose callbacks fill hideCalls and answers, while the
 * provider's request log and the analytics sink show the other side. The cool-down stamp and the
 * playing flag are statics of ADManager, so the result of a request depends on those before it.
 */
#include <string>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/audio/source.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/services/attribution.h"
#include "engine/tween/tweens.h"
#include "game/core/audio_handler.h"
#include "services_fixture.h"

using namespace services_test;
using engine::LocalAdProvider;
using engine::Time;
using engine::Tweens;

namespace {
using Strings = std::vector<std::string>;

// Short, exact times let a test step past them: initialising and loading take 0.1 + 0.2 = 0.3 s.
// With closableAfter at 0 a placeholder can be closed from its first moment, so a test can end a
// rewarded one before its 10 s are up and get no reward.
LocalAdProvider::Config QuickConfig() {
    LocalAdProvider::Config c;
    c.initSeconds = 0.1f;
    c.loadSeconds = 0.2f;
    c.interstitial.seconds = 5.0f;
    c.interstitial.closableAfter = 0.0f;
    c.rewarded.seconds = 10.0f;
    c.rewarded.closableAfter = 0.0f;
    return c;
}

class ADManagerTest : public ServicesTest {
  protected:
    // A manager whose service is initialised and whose first advertisements loaded.
    ADManager* Ready(LocalAdProvider::Config config = QuickConfig()) {
        // The provider goes in before the manager is made, so that the manager's first loads are
        // requested from it.
        InstallProvider(config);
        ADManager* manager = MakeManager();
        // One second is well past the 0.3 s that QuickConfig needs; a config with slower times
        // would need a longer wait before the first request.
        Seconds(1.0f);
        return manager;
    }
    // Shows an interstitial and counts its callback.
    void RequestInterstitial(const std::string& placement = "Finish") {
        // Skipped and failed requests run this callback too, so hideCalls counts requests that are
        // over, not advertisements shown.
        ADManager::ShowInterstitialAd(placement, [this] { ++hideCalls; });
    }
    void RequestRewarded(const std::string& placement = "revive_screen") {
        ADManager::ShowRewardedAd(
            [this](bool ok) {
                // The answers are all kept, not just the last, so a second callback for one
                // request would show as an extra element.
                answers.push_back(ok);
                // Unscaled, because the time scale is 0 while an advertisement shows and scaled
                // time would stand still.
                answeredAt = Time::unscaledTime();
            },
            placement);
    }
    // If the provider reports no close, the assertion records a failure but leaves only this
    // helper: the calling test runs on, without the extra frame.
    void CloseAd() {
        ASSERT_TRUE(provider->ClosePlaceholder());
        Frames(1);
    }
    int hideCalls = 0;
    std::vector<bool> answers;
    double answeredAt = -1.0;
};
}  // namespace

TEST_F(ADManagerTest, InitialisationLoadsBothKindsAndWakesAttribution) {
    ADManager* manager = Ready();
    EXPECT_EQ(ADManager::instance, manager);
    EXPECT_EQ(manager->gameObject()->scene(), &engine::SceneManager::persistentScene())
        << "the manager survives scene loads";
    EXPECT_EQ(provider->TimesOf("load interstitial").size(), 1u);
    EXPECT_EQ(provider->TimesOf("load rewarded").size(), 1u);
    EXPECT_TRUE(provider->IsInterstitialReady(kInterstitialId));
    EXPECT_TRUE(provider->IsRewardedReady(kRewardedId));
    // The search includes inactive objects, so an attribution child that was not woken is still
    // found and fails on activeSelf below, not as missing.
    auto* attribution = manager->GetComponentInChildren<engine::AttributionComponent>(true);
    ASSERT_NE(attribution, nullptr);
    EXPECT_TRUE(attribution->gameObject()->activeSelf());
    EXPECT_EQ(attribution->sessions(), 1);
    EXPECT_TRUE(provider->TimesOf("create banner").empty()) << "the banner waits for the game";
}

TEST_F(ADManagerTest, InterstitialPausesTimeAndTweensUntilItCloses) {
    Ready();
    float value = 0.0f;
    // Both tweens drive the same value from 0 to 1 over two seconds, so one comparison with the
    // held value catches either of them moving. The second ignores the global time scale, so a
    // time scale of 0 alone would not stop it; its own scale has to be 0 as well.
    engine::Tween tween =
        Tweens::Float([&] { return value; }, [&](float v) { value = v; }, 1.0f, 2.0f);
    engine::Tween unscaled =
        Tweens::Float([&] { return value; }, [&](float v) { value = v; }, 1.0f, 2.0f)
            .SetUpdate(true);
    Frames(1);

    RequestInterstitial("Finish");
    EXPECT_EQ(hideCalls, 0) << "the callback waits for the close";
    EXPECT_TRUE(ADManager::isADPlaying);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(tween.timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(unscaled.timeScale(), 0.0f);
    // The second that follows is shorter than the interstitial's 5 s, so the advertisement is
    // still up when the value is compared.
    const float held = value;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(value, held) << "even unscaled tweens stand still";
    EXPECT_EQ(AdEvents(), (Strings{"video_ads_available interstitial finish success",
                                   "video_ads_started interstitial finish start"}));

    CloseAd();
    EXPECT_EQ(hideCalls, 1);
    EXPECT_FALSE(ADManager::isADPlaying);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(tween.timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(unscaled.timeScale(), 1.0f);
    // The stamp is the moment from which the next interstitial may show, not the time of the
    // close: a close at 10 s gives 50 s.
    EXPECT_NEAR(ADManager::ADtimeStamp, Time::unscaledTime() + 40.0, 0.05);
    EXPECT_EQ(AdEvents().back(), "video_ads_watch interstitial finish watched");
    // The first load came from Ready(), the second from the close.
    EXPECT_EQ(provider->TimesOf("load interstitial").size(), 2u) << "the next one is loading";
}

TEST_F(ADManagerTest, NoInterstitialWithinFortySecondsOfTheLastOne) {
    Ready();
    RequestInterstitial();
    CloseAd();
    sink->events.clear();
    Seconds(1.0f);

    RequestInterstitial("Fail");
    // One callback came from the close above, the other from this skipped request.
    EXPECT_EQ(hideCalls, 2) << "a skipped request runs its callback at once";
    EXPECT_FALSE(ADManager::isADPlaying);
    EXPECT_TRUE(AdEvents().empty()) << "a request inside the cool-down reports nothing";

    // With the second already waited this makes 40.5 s since the close, just past the 40 s hold.
    // The count then stays at 2, as the new advertisement is still open.
    Seconds(39.5f);
    RequestInterstitial("Fail");
    EXPECT_TRUE(ADManager::isADPlaying) << "the cool-down is over";
    EXPECT_EQ(hideCalls, 2);
}

TEST_F(ADManagerTest, TheFirstInterstitialOfTheProcessShowsAtOnce) {
    Ready();
    EXPECT_FLOAT_EQ(ADManager::ADtimeStamp, 0.0f);
    RequestInterstitial();
    EXPECT_TRUE(ADManager::isADPlaying);
}

// The hold runs from the answer, not from the close. The reward comes when the 10 s countdown
// ends, so a later close must neither answer again nor change the pause before its time: the scale
// returns to 1 only with the close.
TEST_F(ADManagerTest, ARewardedAdThatPaysAlsoHoldsInterstitialsForThirtySeconds) {
    Ready();
    RequestRewarded("Shop_Epic_Category");
    EXPECT_TRUE(ADManager::isADPlaying);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(answers.empty());
    Seconds(10.1f);  // the countdown ends: the reward is granted before the close
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_NEAR(ADManager::ADtimeStamp, answeredAt + 30.0, 0.01);
    CloseAd();
    EXPECT_EQ(answers, std::vector<bool>{true}) << "the close calls nobody back";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AdEvents(), (Strings{"video_ads_available rewarded shop_epic_category success",
                                   "video_ads_started rewarded shop_epic_category start",
                                   "video_ads_watch rewarded shop_epic_category watched"}));

    RequestInterstitial();
    EXPECT_EQ(hideCalls, 1);
    EXPECT_FALSE(ADManager::isADPlaying);
    // The hold began before the close, so 30 s from here is already past its end; the request just
    // above fell inside it and was skipped with its callback run.
    Seconds(30.0f);
    RequestInterstitial();
    EXPECT_TRUE(ADManager::isADPlaying);
}

TEST_F(ADManagerTest, ARewardedAdClosedEarlyIsCanceledAndAnswersFalse) {
    Ready();
    RequestRewarded("lottery");
    // Two of the ten seconds have run, so the close comes before the reward.
    Seconds(2.0f);
    CloseAd();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(AdEvents().back(), "video_ads_watch rewarded lottery canceled");
    EXPECT_FLOAT_EQ(ADManager::ADtimeStamp, 0.0f) << "no reward, no cool-down";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(provider->TimesOf("load rewarded").size(), 2u);
}

TEST_F(ADManagerTest, AClickIsTheLastEventOfItsAdvertisement) {
    Ready();
    RequestInterstitial("Finish");
    provider->ClickPlaceholder();
    Frames(1);
    CloseAd();
    EXPECT_EQ(AdEvents().back(), "video_ads_watch interstitial finish clicked");
    // The three are available, started and clicked; a click takes the place of the closing result.
    EXPECT_EQ(AdEvents().size(), 3u) << "the close sends no watched after the click";

    sink->events.clear();
    // The interstitial closed a moment ago, yet this one shows: the hold applies to interstitials,
    // not to rewarded advertisements.
    RequestRewarded("chest_room");
    provider->ClickPlaceholder();
    Frames(1);
    CloseAd();
    EXPECT_EQ(AdEvents(), (Strings{"video_ads_available rewarded chest_room success",
                                   "video_ads_started rewarded chest_room start",
                                   "video_ads_watch rewarded chest_room clicked"}));
    EXPECT_EQ(answers, std::vector<bool>{false}) << "closed early: still no reward";
}

TEST_F(ADManagerTest, NothingLoadedAnswersAtOnce) {
    LocalAdProvider::Config config = QuickConfig();
    // Without fill the loads bring no advertisement, so each request ends with not_available, and
    // no started event follows. The interstitial's caller simply goes on, while the rewarded one
    // is told false.
    config.interstitial.fill = false;
    config.rewarded.fill = false;
    Ready(config);
    RequestInterstitial("Finish");
    EXPECT_EQ(hideCalls, 1);
    RequestRewarded("Upgrades");
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(ADManager::isADPlaying);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AdEvents(), (Strings{"video_ads_available interstitial finish not_available",
                                   "video_ads_available rewarded upgrades not_available"}));
}

TEST_F(ADManagerTest, AnEmptyUnitIdLeavesThatKindNotAvailable) {
    InstallProvider(QuickConfig());
    MakeManager(true, "", kRewardedId, kBannerId);
    Seconds(1.0f);
    // No load is requested for this kind, neither at the start nor later in that second, so its
    // request ends as it does without fill.
    EXPECT_TRUE(provider->TimesOf("load interstitial").empty());
    RequestInterstitial("Fail");
    EXPECT_EQ(hideCalls, 1);
    EXPECT_EQ(AdEvents(), Strings{"video_ads_available interstitial fail not_available"});
    RequestRewarded();
    EXPECT_TRUE(ADManager::isADPlaying) << "the other kind is unaffected";
}

TEST_F(ADManagerTest, AdsOffOrNoManagerGrantWithoutAdvertisement) {
    // No manager at all.
    RequestInterstitial();
    // With no manager the reward is granted, unlike a manager with nothing loaded, which answers
    // false. The same holds below when ads are switched off.
    RequestRewarded();
    EXPECT_EQ(hideCalls, 1);
    EXPECT_EQ(answers, std::vector<bool>{true});

    InstallProvider(QuickConfig());
    MakeManager(/*enableAds=*/false);
    Seconds(1.0f);
    EXPECT_TRUE(provider->requests.empty()) << "nothing is ever requested";
    RequestInterstitial();
    RequestRewarded();
    EXPECT_EQ(hideCalls, 2);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_TRUE(AdEvents().empty());
    EXPECT_FALSE(ADManager::isADPlaying);
}

// The advertisements load normally and fail only when shown, so the pause has to be undone and a
// fresh load requested for both kinds: two loads each, one from the start and one after the
// failure.
TEST_F(ADManagerTest, ADisplayFailureContinuesTheGameAndLoadsAgain) {
    LocalAdProvider::Config config = QuickConfig();
    config.interstitial.displayFails = true;
    config.rewarded.displayFails = true;
    Ready(config);
    RequestInterstitial();
    RequestRewarded();
    Frames(1);
    EXPECT_FALSE(ADManager::isADPlaying);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // The callers waited for the advertisement: they hear that it is over.
    EXPECT_EQ(hideCalls, 1);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(provider->TimesOf("load interstitial").size(), 2u);
    EXPECT_EQ(provider->TimesOf("load rewarded").size(), 2u);
}

TEST_F(ADManagerTest, ARewardedAskedForUnderAnInterstitialIsRefusedNotLost) {
    Ready();
    RequestInterstitial("Fail");
    // The interstitial keeps the screen, and this request is answered false instead of waiting for
    // the close. The close then settles only the interstitial's own callback.
    RequestRewarded();
    Frames(2);
    ASSERT_EQ(answers, (std::vector<bool>{false})) << "the revive screen hears it at once";
    EXPECT_TRUE(ADManager::isADPlaying) << "the interstitial still shows";
    CloseAd();
    EXPECT_FALSE(ADManager::isADPlaying);
    EXPECT_EQ(hideCalls, 1);
    // The next request shows, as the interstitial's close loaded nothing over it.
    Seconds(0.5f);
    RequestRewarded();
    Frames(1);
    EXPECT_TRUE(ADManager::isADPlaying);
}

TEST_F(ADManagerTest, FailedLoadsRetryAfterTwoFourAndEightSeconds) {
    LocalAdProvider::Config config = QuickConfig();
    // Loads end at once, so the gaps between requests are the retry delays alone. One kind fails
    // to load and the other gets no fill; both must count as failures.
    config.loadSeconds = 0.0f;
    config.interstitial.loadFails = true;
    config.rewarded.fill = false;
    InstallProvider(config);
    ADManager* manager = MakeManager();
    // Counted from the first load, the retries come at 2, 2 + 4 = 6 and 6 + 8 = 14 s, so 15.5 s
    // holds four loads and ends before a fifth.
    Seconds(15.5f);
    for (const char* kind : {"load interstitial", "load rewarded"}) {
        SCOPED_TRACE(kind);
        std::vector<double> loads = provider->TimesOf(kind);
        ASSERT_EQ(loads.size(), 4u) << "the first load and three retries";
        const double expected[] = {2.0, 4.0, 8.0};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(loads[i + 1] - loads[i], expected[i], 2.0 / 60.0);
    }
    EXPECT_EQ(manager->retryAttempt, 4) << "the fourth load failed too";
    EXPECT_EQ(manager->rewardedRetryAttempt, 4);

    // A success resets the delay.
    config.interstitial.loadFails = false;
    config.rewarded.fill = true;
    provider->SetConfig(config);
    // Another doubling puts the fifth load 16 s after the fourth, about 30 s after the first; 15.5
    // + 16.5 = 32 s reaches it, and its success sets both counters back to 0.
    Seconds(16.5f);
    EXPECT_EQ(manager->retryAttempt, 0);
    EXPECT_EQ(manager->rewardedRetryAttempt, 0);
    EXPECT_TRUE(provider->IsInterstitialReady(kInterstitialId));
}

TEST_F(ADManagerTest, OneBannerForTheWholeProcess) {
    InstallProvider(QuickConfig());
    // The first letter picks the index: Loading gets 0 and Game gets 1.
    for (const char* name : {"Loading", "Game"})
        engine::SceneManager::Register(
            name, [](engine::Scene&) {}, name[0] == 'L' ? 0 : 1);
    engine::SceneManager::LoadSceneImmediate("Loading");
    MakeManager();
    Seconds(1.0f);
    EXPECT_TRUE(provider->TimesOf("create banner").empty());

    engine::SceneManager::LoadSceneImmediate("Game");
    EXPECT_TRUE(ADManager::bannerShowed);
    ASSERT_NE(provider->bannerState(kBannerId), nullptr);
    // The shown flag is already set by the scene load, while the banner itself is given half a
    // second to become visible and send its event.
    Seconds(0.5f);
    EXPECT_TRUE(provider->bannerState(kBannerId)->visible);
    EXPECT_EQ(AdEvents(), Strings{"video_ads_watch banner main_screen watched"});
    provider->ClickBanner(kBannerId);
    Frames(1);
    EXPECT_EQ(AdEvents().back(), "video_ads_watch banner main_screen clicked");

    // Restarts reload the game scene; even a way back through the loading
    // scene does not make a second banner.
    engine::SceneManager::LoadSceneImmediate("Game");
    engine::SceneManager::LoadSceneImmediate("Loading");
    engine::SceneManager::LoadSceneImmediate("Game");
    Seconds(0.5f);
    EXPECT_EQ(provider->TimesOf("create banner").size(), 1u);
    EXPECT_NE(ADManager::instance, nullptr) << "scene loads leave the manager alone";
}

TEST_F(ADManagerTest, MusicPausesWithTheAdvertisementAndPlaysOnAfter) {
    // Awake is held back until the handler has its source and the source its clip, so neither
    // wakes half set up.
    engine::Runtime::BeginDeferredAwake();
    engine::GameObject* go = engine::GameObject::Create("AudioHandler");
    auto* audio = go->AddComponent<HC::Core::AudioHandler>();
    audio->musicSource = go->AddComponent<engine::AudioSource>();
    // The clip is 44100 samples at 44100 Hz, one second long. Ready() lets a whole second pass, so
    // without looping the music could end before the interstitial pauses it.
    audio->musicSource->SetLoop(true);
    audio->musicSource->SetClip(
        engine::AudioClip::FromPcm("music", std::vector<float>(44100, 0.1f), 1, 44100));
    engine::Runtime::EndDeferredAwake();
    HC::Core::AudioHandler::SetMusicOn(true);
    ASSERT_TRUE(audio->musicSource->isPlaying());

    Ready();
    RequestInterstitial();
    EXPECT_TRUE(audio->musicSource->isPaused());
    CloseAd();
    EXPECT_FALSE(audio->musicSource->isPaused());
    EXPECT_TRUE(audio->musicSource->isPlaying());
}
