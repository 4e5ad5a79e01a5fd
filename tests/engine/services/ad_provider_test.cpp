/*
 * Drives the local advertisement provider through loading, showing, closing, failing and banner
 * clicks, with frames ticked by hand. Requests only start things; their notifications are raised
 * in a later tick, and the fixture's `log` gathers them as short strings, so that tests can
 * compare their order as well as their content. A test first adjusts `config`, then calls Start,
 * which builds and initialises the provider. The runtime, the screen size and the pointer input
 * are global and are set afresh for each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/services/local_ad_provider.h"

using namespace engine;

namespace {
const std::string kUnit = "unit";

// The timings are short and easy to count in frames of 1/60 s: initialisation needs no waiting
// time, a load takes 0.1 s or six frames, and an advertisement runs for one second or sixty
// frames. An interstitial can be closed only once its second is over, a rewarded one from the
// start.
class AdProviderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::ResetForTests();
        Screen::SetSize(540, 960);
        InputFeed::Reset();
        config.initSeconds = 0.0f;
        config.loadSeconds = 0.1f;
        config.interstitial.seconds = 1.0f;
        config.interstitial.closableAfter = 1.0f;
        config.rewarded.seconds = 1.0f;
        config.rewarded.closableAfter = 0.0f;
    }
    void TearDown() override {
        // Destroyed here and not with the members: `log` is declared after `ads` and would go
        // first, while the provider's handlers still point to it.
        ads.reset();
        Runtime::ResetForTests();
    }
    // Builds the provider with `config`, initialised, and records every notification.
    void Start() {
        ads = std::make_unique<LocalAdProvider>(config);
        // Subscribes to one full-screen format and puts the prefix `k` before each entry. The
        // handlers run long after this lambda has returned, so they hold their own copy of `k`.
        auto full = [this](FullScreenAdEvents& e, std::string k) {
            e.loaded += [=, this](const AdInfo&) { log.push_back(k + ".loaded"); };
            e.loadFailed += [=, this](const std::string&, const AdError& err) {
                log.push_back(k + ".loadFailed:" + std::to_string(err.code));
            };
            e.displayFailed += [=, this](const AdInfo& i, const AdError&) {
                log.push_back(k + ".displayFailed:" + i.placement);
            };
            e.displayed +=
                [=, this](const AdInfo& i) { log.push_back(k + ".displayed:" + i.placement); };
            e.clicked += [=, this](const AdInfo&) { log.push_back(k + ".clicked"); };
            e.hidden += [=, this](const AdInfo&) { log.push_back(k + ".hidden"); };
        };
        full(ads->interstitial, "i");
        full(ads->rewarded, "r");
        ads->rewarded.rewardReceived +=
            [this](const AdInfo&, const AdReward&) { log.push_back("r.reward"); };
        ads->banner.loaded += [this](const AdInfo&) { log.push_back("b.loaded"); };
        ads->banner.clicked += [this](const AdInfo&) { log.push_back("b.clicked"); };
        ads->initialized += [this] { log.push_back("initialized"); };
        // Called after the handlers are attached, since the tick below already raises
        // `initialized`; that is why it is the first entry in the logs compared by the tests.
        ads->Initialize({"settings-key", false});
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Runtime::Tick(1.0f / 60.0f);
    }
    // Loads and waits for the load to finish.
    void Loaded(AdFormat format) {
        if (format == AdFormat::Rewarded)
            ads->LoadRewarded(kUnit);
        else
            ads->LoadInterstitial(kUnit);
        // Six frames of 1/60 s make up the 0.1 s of a load, whether it ends in success or in
        // failure.
        Frames(6);
    }
    using Log = std::vector<std::string>;
    LocalAdProvider::Config config;
    std::unique_ptr<LocalAdProvider> ads;
    Log log;
};
}  // namespace

TEST_F(AdProviderTest, InitialisationIsNotifiedOnTheNextTickWithTheConsentState) {
    config.consentRequired = true;
    // Built by hand, because Start ticks once itself and would skip the moment before the
    // notification.
    ads = std::make_unique<LocalAdProvider>(config);
    bool raised = false;
    ads->initialized += [&] { raised = true; };
    ads->Initialize({"settings-key", false});
    EXPECT_FALSE(raised);
    EXPECT_FALSE(ads->isInitialized());
    Frames(1);
    EXPECT_TRUE(raised);
    EXPECT_TRUE(ads->consentRequired());
    EXPECT_FALSE(ads->hasUserConsent());
    // The new consent can be read at once, without a tick.
    ads->SetConsent(true);
    EXPECT_TRUE(ads->hasUserConsent());
}

TEST_F(AdProviderTest, InterstitialLoadsShowsCountsDownAndCloses) {
    Start();
    ads->LoadInterstitial(kUnit);
    // Five frames are about 0.083 s, short of the 0.1 s load; the sixth completes it.
    Frames(5);
    EXPECT_FALSE(ads->IsInterstitialReady(kUnit));
    Frames(1);
    EXPECT_TRUE(ads->IsInterstitialReady(kUnit));
    EXPECT_EQ(log, (Log{"initialized", "i.loaded"}));

    ads->ShowInterstitial(kUnit, "Finish");
    EXPECT_EQ(log.size(), 2u) << "displayed must not be raised inside Show";
    EXPECT_TRUE(ads->placeholder().visible());
    // Show uses up the loaded advertisement immediately, even though `displayed` has to wait for
    // the tick.
    EXPECT_FALSE(ads->IsInterstitialReady(kUnit));
    Frames(1);
    EXPECT_EQ(log.back(), "i.displayed:Finish");
    EXPECT_FALSE(ads->ClosePlaceholder()) << "no close control before the countdown ends";
    // Together with the frame above this makes 61, one more than the sixty that the one-second
    // countdown needs.
    Frames(60);
    EXPECT_FLOAT_EQ(ads->placeholder().secondsLeft(), 0.0f);
    EXPECT_TRUE(ads->placeholder().canClose());
    EXPECT_TRUE(ads->ClosePlaceholder());
    // Closing succeeded, yet `hidden` is held back until the next tick, just as `displayed` was.
    EXPECT_EQ(log.back(), "i.displayed:Finish");
    Frames(1);
    EXPECT_EQ(log, (Log{"initialized", "i.loaded", "i.displayed:Finish", "i.hidden"}));
    EXPECT_FALSE(ads->placeholder().visible());
}

TEST_F(AdProviderTest, RewardedWatchedToTheEndGrantsItsRewardBeforeHidden) {
    Start();
    Loaded(AdFormat::Rewarded);
    ads->ShowRewarded(kUnit, "revive_screen");
    // Half of the advertisement's second: it is on display, but no reward is due yet.
    Frames(30);
    EXPECT_EQ(log.back(), "r.displayed:revive_screen");
    // Frame 61 in total is past the end, so the reward arrives while the placeholder is still
    // open.
    Frames(31);
    EXPECT_EQ(log.back(), "r.reward");
    EXPECT_TRUE(ads->placeholder().completed());
    ads->ClosePlaceholder();
    Frames(1);
    EXPECT_EQ(
        log, (Log{"initialized", "r.loaded", "r.displayed:revive_screen", "r.reward", "r.hidden"}));
}

TEST_F(AdProviderTest, RewardedClosedEarlyGrantsNothing) {
    Start();
    Loaded(AdFormat::Rewarded);
    ads->ShowRewarded(kUnit, "shop");
    Frames(30);
    // Closing at half time is allowed because `closableAfter` is 0 for this format. The two
    // seconds ticked afterwards prove that the reward does not turn up late.
    EXPECT_TRUE(ads->ClosePlaceholder());
    Frames(120);
    EXPECT_EQ(log, (Log{"initialized", "r.loaded", "r.displayed:shop", "r.hidden"}));
}

TEST_F(AdProviderTest, AutoCloseEndsTheAdvertisementByItself) {
    config.autoClose = true;
    Start();
    Loaded(AdFormat::Rewarded);
    ads->ShowRewarded(kUnit, "lottery");
    // ClosePlaceholder is not called here; the 61 frames are enough for the reward and, after it,
    // `hidden`.
    Frames(61);
    EXPECT_EQ(log, (Log{"initialized", "r.loaded", "r.displayed:lottery", "r.reward", "r.hidden"}));
}

TEST_F(AdProviderTest, LoadFailuresCarryTheirReason) {
    struct Case {
        bool fill, loadFails;
        std::string expected;
    };
    // The first case has no advertisement to deliver, the second has one but its load fails, so
    // each code is reached by its own cause.
    for (const Case& c :
         {Case{false, false, "i.loadFailed:204"}, Case{true, true, "i.loadFailed:-1009"}}) {
        // Start replaces the provider of the previous pass but leaves the log alone, so the old
        // entries are cleared here.
        log.clear();
        config.interstitial.fill = c.fill;
        config.interstitial.loadFails = c.loadFails;
        Start();
        Loaded(AdFormat::Interstitial);
        EXPECT_EQ(log.back(), c.expected);
        EXPECT_FALSE(ads->IsInterstitialReady(kUnit));
        // Showing with nothing loaded is answered by `displayFailed`, which still carries the
        // placement, and the placeholder stays closed.
        ads->ShowInterstitial(kUnit, "Fail");
        Frames(1);
        EXPECT_EQ(log.back(), "i.displayFailed:Fail");
        EXPECT_FALSE(ads->placeholder().visible());
    }
}

TEST_F(AdProviderTest, LoadingBeforeInitialisationFails) {
    ads = std::make_unique<LocalAdProvider>(config);
    std::vector<int> codes;
    ads->rewarded.loadFailed +=
        [&](const std::string&, const AdError& e) { codes.push_back(e.code); };
    // Initialize has not been called. The error is not raised inside the call but by the next
    // tick, like the other notifications.
    ads->LoadRewarded(kUnit);
    EXPECT_TRUE(codes.empty());
    Frames(1);
    EXPECT_EQ(codes.size(), 1u);
}

TEST_F(AdProviderTest, DisplayFailureUsesUpTheAdvertisement) {
    // Only the display fails; the load before it succeeds and the advertisement counts as ready
    // until it is shown.
    config.rewarded.displayFails = true;
    Start();
    Loaded(AdFormat::Rewarded);
    EXPECT_TRUE(ads->IsRewardedReady(kUnit));
    ads->ShowRewarded(kUnit, "chest_room");
    EXPECT_EQ(log.back(), "r.loaded");
    Frames(1);
    EXPECT_EQ(log.back(), "r.displayFailed:chest_room");
    EXPECT_FALSE(ads->IsRewardedReady(kUnit));
    EXPECT_FALSE(ads->placeholder().visible());
}

TEST_F(AdProviderTest, OnlyOneAdvertisementShowsAtATime) {
    Start();
    Loaded(AdFormat::Interstitial);
    // Both formats use the same unit name, and loading one does not disturb the other.
    Loaded(AdFormat::Rewarded);
    ads->ShowInterstitial(kUnit, "Finish");
    // The rewarded advertisement is ready, but the interstitial already holds the placeholder, so
    // this request fails and leaves the first one in place.
    ads->ShowRewarded(kUnit, "Upgrades");
    Frames(1);
    EXPECT_EQ(log, (Log{"initialized", "i.loaded", "r.loaded", "i.displayed:Finish",
                        "r.displayFailed:Upgrades"}));
    EXPECT_EQ(ads->placeholder().info().format, AdFormat::Interstitial);
}

TEST_F(AdProviderTest, PressesOnThePlaceholderClickAndClose) {
    Start();
    Loaded(AdFormat::Interstitial);
    ads->ShowInterstitial(kUnit, "Finish");
    // The size must match the one given to Screen in SetUp, or the taps would miss their targets.
    auto layout = ads->placeholder().LayoutFor(540, 960);
    // Press and release fall within one frame. BeginFrame comes after the tick, so the provider
    // has seen both before the next frame's input begins.
    auto tap = [&](Vector2 p) {
        InputFeed::Press(p);
        InputFeed::Release(p);
        Frames(1);
        InputFeed::BeginFrame();
    };
    tap(layout.panel.center());
    EXPECT_EQ(log.back(), "i.clicked");
    Frames(60);
    tap(layout.closeButton.center());
    // One more tick, because `hidden` follows the close by a frame.
    Frames(1);
    EXPECT_EQ(log.back(), "i.hidden");
}

TEST_F(AdProviderTest, BannerLoadsAtTheBottomCentreAndReportsClicks) {
    Start();
    ads->CreateBanner(kUnit, Color::black());
    // A second banner for the same unit is ignored: the background checked below is still the
    // black of the first.
    ads->CreateBanner(kUnit, Color::white());  // already there
    Frames(6);
    EXPECT_EQ(log.back(), "b.loaded");
    ASSERT_TRUE(ads->bannerState(kUnit));
    EXPECT_EQ(ads->bannerState(kUnit)->background, Color::black());
    // A left edge of 110 on a screen 540 wide leaves 540 - 2 * 110 = 320 for the centred banner.
    Rect r = LocalAdProvider::BannerRect(540, 960, 160);
    EXPECT_FLOAT_EQ(r.x, 110.0f);
    EXPECT_FLOAT_EQ(r.y, 0.0f);
    EXPECT_FLOAT_EQ(r.height, 50.0f);

    // A release over the banner is enough, with no press before it. One tick sees it and the next
    // delivers the click.
    InputFeed::Release(r.center());
    Frames(1);
    InputFeed::BeginFrame();
    Frames(1);
    EXPECT_EQ(log.back(), "b.clicked");
    ads->HideBanner(kUnit);
    // A hidden banner takes no clicks, so the count stays at the one made above.
    ads->ClickBanner(kUnit);
    Frames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.clicked"), 1);
    ads->DestroyBanner(kUnit);
    EXPECT_FALSE(ads->bannerState(kUnit));
}

TEST_F(AdProviderTest, DrawsThePlaceholderAndTheBannerOnlyWhileShown) {
    Start();
    DrawList2D list;
    ads->Draw(list, 540, 960, 160);
    EXPECT_TRUE(list.empty());
    ads->CreateBanner(kUnit, Color::black());
    Loaded(AdFormat::Interstitial);
    ads->ShowInterstitial(kUnit, "Finish");
    const auto layout = ads->placeholder().LayoutFor(540, 960);
    EXPECT_LE(layout.panel.yMax(), layout.closeButton.y)
        << "a finger aiming at the close control does not land on the advertisement";
    // The plain (untextured) triangles drawn in the corner: its ring, and
    // the cross once the close control is there.
    auto plainCornerVertices = [&] {
        list.Clear();
        ads->Draw(list, 540, 960, 160);
        int n = 0;
        for (const DrawBatch2D& batch : list.batches) {
            if (batch.texture) continue;
            // Contains adds 0 or 1 for each index. A vertex shared by several triangles is counted
            // several times, which does no harm because only the growth between two counts
            // matters.
            for (uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i)
                n += layout.closeButton.Contains(list.vertices[list.indices[i]].position);
        }
        return n;
    };
    const int countingDown = plainCornerVertices();
    EXPECT_GT(countingDown, 0);
    Frames(60);
    EXPECT_GT(plainCornerVertices(), countingDown) << "the close cross appears";
    // The list still holds the last drawing made by the lambda, with the advertisement and the
    // close cross in it.
    for (const Vertex2D& v : list.vertices) {
        EXPECT_GE(v.position.x, 0.0f);
        EXPECT_LE(v.position.x, 540.0f);
    }
}

TEST_F(AdProviderTest, ThePlaceholderTakesThePointerAndOnlyAFreshPressClicks) {
    Start();
    Loaded(AdFormat::Interstitial);
    auto layout = ads->placeholder().LayoutFor(540, 960);
    const Vector2 card = layout.panel.center();
    // A finger already down when the advertisement opens is lifted on it.
    InputFeed::Press(card);
    Frames(1);
    InputFeed::BeginFrame();
    ads->ShowInterstitial(kUnit, "Finish");
    Frames(1);
    InputFeed::BeginFrame();
    InputFeed::Release(card);
    Frames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "i.clicked"), 0) << "the opening touch";
    // Read after the tick but before BeginFrame, when the release would still be visible had the
    // placeholder not taken it.
    EXPECT_FALSE(Input::GetPointerUp()) << "nothing after the placeholder sees it";
    InputFeed::BeginFrame();
    // A fresh press on the card is a click, and is hidden from the game too.
    InputFeed::Press(card);
    Frames(1);
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetPointer());
    InputFeed::BeginFrame();
    InputFeed::Release(card);
    Frames(1);
    InputFeed::BeginFrame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "i.clicked"), 1);
    // Closed, the pointer belongs to the game again.
    Frames(60);
    EXPECT_TRUE(ads->ClosePlaceholder());
    // Pressed in the same frame as the close, so the pointer has to be given back without waiting
    // for another tick.
    InputFeed::Press(card);
    Frames(1);
    EXPECT_TRUE(Input::GetPointerDown());
}
