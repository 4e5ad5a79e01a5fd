/*
 * Runs the loading screen through simulated frames of 1/60 s and compares the clock with the
 * moments at which its bar and the scene change are due. Apart from the last test, which goes
 * through Content::StartGame, a test begins with Launch and then steps with Frames or
 * RunUntilGame. The preference folder outlives a launch within one test, so a second launch can
 * find what the first one stored.
 */
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/scenes/loading_scene.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/services/browser.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "game/core/loading.h"
#include "game/core/settings_loader.h"
#include "game/core/user.h"
#include "game/services/events_handler.h"
#include "services_fixture.h"

using namespace services_test;
using engine::LocalAdProvider;
using engine::SceneManager;
using engine::Time;
using HC::Core::Loading;

namespace {
// The loading scene in front of an empty game scene, frame by frame.
class LoadingTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        SceneManager::Register(
            "Game", [](engine::Scene&) {}, 1);
        Content::RegisterLoadingScene();
        // The process id keeps test processes that run side by side apart. The folder is removed
        // first because an old one could hold a stored consent, and the panel would then not
        // appear.
        dataDir = std::filesystem::temp_directory_path() /
                  ("calorie-dash-loading-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override {
        // The base class closes the preference store, so it runs before the folder under that
        // store is deleted.
        ServicesTest::TearDown();
        std::filesystem::remove_all(dataDir);
    }

    // A launch: the store of the data folder, a fresh service, the loading scene.
    void Launch(LocalAdProvider::Config config) {
        // Tests compare unscaledTime with absolute moments such as 3.5 s, even after a second
        // launch, so the clock has to start again here. Store and provider follow before the
        // scene, whose start depends on both.
        engine::Runtime::ResetForTests();
        engine::PlayerPrefs::Open(dataDir);
        InstallProvider(config);
        SceneManager::LoadSceneImmediate(Content::kLoadingSceneName);
        loading = SceneManager::GetActiveScene()->FindObjectOfType<Loading>();
        ASSERT_NE(loading, nullptr);
    }
    bool gameActive() const { return SceneManager::GetActiveScene()->name() == "Game"; }

    // Runs frames until the game scene is active or `limit` seconds passed;
    // returns the unscaled time of the frame that activated it (or -1).
    double RunUntilGame(float limit) {
        // The limit is a reading of the clock, not a length of time: called at 12 s with a limit
        // of 20, this runs for about 8 s at most.
        while (Time::unscaledTime() < limit) {
            Frames(1);
            if (gameActive()) return Time::unscaledTime();
        }
        return -1.0;
    }

    static LocalAdProvider::Config Service(float initSeconds, bool consentRequired = false) {
        LocalAdProvider::Config c;
        c.initSeconds = initSeconds;
        c.consentRequired = consentRequired;
        return c;
    }

    static constexpr double kFrame = 1.0 / 60.0;
    std::filesystem::path dataDir;
    // Belongs to the loading scene, so the tests read it only while that scene is active.
    Loading* loading = nullptr;
};
}  // namespace

TEST_F(LoadingTest, BarReachesSevenTenthsAtOneAndAHalfAndTheGameFollowsAtThreeAndAHalf) {
    Launch(Service(0.0f));
    double reached = -1.0;
    while (!gameActive() && Time::unscaledTime() < 10.0) {
        Frames(1);
        // The frame just run may have switched scenes, so gameActive is checked again before
        // loading is touched. Only the first hit is kept, and 1e-5 allows for float rounding just
        // under 0.7.
        if (reached < 0 && loading && !gameActive() && loading->barValue() >= 0.7f - 1e-5f)
            reached = Time::unscaledTime();
    }
    EXPECT_NEAR(reached, 1.5, 3 * kFrame);
    const double activated = Time::unscaledTime();
    EXPECT_TRUE(gameActive());
    // The bar reaches 0.7 after the first 0.5 + 1 s, and the whole sum is 3.5 s. Had the game
    // never come, the loop would have stopped near 10 s and failed the upper bound.
    EXPECT_GE(activated, 3.5 - kFrame) << "0.5 + 1 + 0.5 + 1 + 0.5 s";
    EXPECT_LE(activated, 3.5 + 4 * kFrame);
    EXPECT_NE(ADManager::instance, nullptr) << "the ad manager came along";
}

TEST_F(LoadingTest, TheBarShowsProgressThroughItsSlider) {
    Launch(Service(0.0f));
    // 60 frames are 1 s, halfway through the first phase from 0.5 to 1.5 s. An even climb to 0.7
    // would give 0.35, well between the bounds below.
    Frames(60);
    ASSERT_NE(loading->loadingSlider, nullptr);
    EXPECT_FLOAT_EQ(loading->loadingSlider->value(), loading->barValue());
    EXPECT_GT(loading->barValue(), 0.2f);
    EXPECT_LT(loading->barValue(), 0.5f);
}

TEST_F(LoadingTest, AServiceThatNeverInitialisesHoldsTheBarNearPointFortyTwoForThreeSeconds) {
    Launch(Service(1000.0f));
    Frames(int(1.2 * 60));
    const float held = loading->barValue();
    EXPECT_NEAR(held, 0.42f, 0.015f);
    Frames(int(2.8 * 60));  // 4.0 s: still waiting
    EXPECT_FLOAT_EQ(loading->barValue(), held);
    // timeOut counts down, so what is left at 4.0 s has to be less than the 0.3 s run next.
    EXPECT_LE(loading->timeOut, 0.2f);
    Frames(int(0.3 * 60));  // the time-out is used up: the bar moves on
    EXPECT_GT(loading->barValue(), held + 0.01f);
    const double activated = RunUntilGame(10.0f);
    EXPECT_NEAR(activated, 6.5, 6 * kFrame) << "three seconds later than with a ready service";
}

TEST_F(LoadingTest, ConsentHoldsTheGameUntilAcceptedAndIsNotAskedAgain) {
    Launch(Service(0.1f, /*consentRequired=*/true));
    Frames(30);
    EXPECT_TRUE(loading->waitForGdpr);
    ASSERT_NE(loading->gdpr, nullptr);
    EXPECT_TRUE(loading->gdpr->gameObject()->activeSelf());
    Frames(30);
    EXPECT_FLOAT_EQ(loading->gdpr->alpha(), 1.0f) << "faded in over 0.3 s";

    EXPECT_EQ(RunUntilGame(12.0f), -1.0) << "held back while the panel waits";
    EXPECT_FLOAT_EQ(loading->barValue(), 0.7f)
        << "the bar waits for the answer after its first phase";

    auto* accept = loading->gdpr->gameObject()->transform().FindDeep("Accept");
    ASSERT_NE(accept, nullptr);
    accept->gameObject()->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(loading->waitForGdpr);
    EXPECT_TRUE(provider->hasUserConsent());
    const double answered = Time::unscaledTime();
    const double activated = RunUntilGame(20.0f);
    EXPECT_NEAR(activated - answered, 2.0, 4 * kFrame) << "0.5 + 1 + 0.5 s after the answer";

    // The next launch from the same data folder does not ask again.
    engine::PlayerPrefs::Close();
    // The provider is new, so the consent it reports below has to come from the store in the
    // reopened folder.
    Launch(Service(0.1f, /*consentRequired=*/true));
    EXPECT_TRUE(ADManager::storedUserConsent());
    Frames(60);
    EXPECT_FALSE(loading->waitForGdpr);
    EXPECT_FALSE(loading->gdpr->gameObject()->activeSelf());
    EXPECT_TRUE(provider->hasUserConsent()) << "the stored answer goes to the service";
    EXPECT_NEAR(RunUntilGame(10.0f), 3.5, 4 * kFrame);
}

TEST_F(LoadingTest, ConsentShownWhenTheBarIsFullStillHoldsTheGame) {
    Launch(Service(0.0f));
    while (loading->barValue() < 1.0f && Time::unscaledTime() < 5.0)
        Frames(1);
    // The bar is full at about 3 s, which leaves only the last 0.5 s wait. The service asks for no
    // consent in this test, so the panel is opened by hand inside that wait.
    loading->ShowGDPR();
    EXPECT_EQ(RunUntilGame(8.0f), -1.0);
    loading->AgreeGDPR();
    const double answered = Time::unscaledTime();
    EXPECT_NEAR(RunUntilGame(10.0f) - answered, 0.5, 3 * kFrame);
}

TEST_F(LoadingTest, ThePrivacyLinkOpensTheAddressFromTheBuildSettings) {
    std::vector<std::string> opened;
    engine::Browser::SetLauncher([&](const std::vector<std::string>& argv) {
        opened = argv;
        return true;
    });
    Launch(Service(0.0f, true));
    Frames(10);
    auto* link = loading->gdpr->gameObject()->transform().FindDeep("PrivacyPolicy");
    ASSERT_NE(link, nullptr);
    link->gameObject()->GetComponent<engine::Button>()->Click();
    engine::Browser::SetLauncher(nullptr);
    const std::string& url = HC::Core::SettingsLoader::Shared().build.privacyPolicyURL;
    ASSERT_FALSE(url.empty());
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), url);
}

TEST_F(LoadingTest, TheGameStartsInTheLoadingSceneAndKeepsOneAdManager) {
    engine::PlayerPrefs::Open(dataDir);
    InstallProvider(Service(0.1f));
    Content::StartGame();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), Content::kLoadingSceneName);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
    ADManager* manager = ADManager::instance;
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->interstitialAdUnitId,
              HC::Core::SettingsLoader::Shared().build.interstitialUnitId);
    EXPECT_NEAR(RunUntilGame(10.0f), 3.5, 4 * kFrame);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_NE(SceneManager::GetActiveScene()->FindObjectOfType<EventsHandler>(), nullptr);
    EXPECT_EQ(provider->TimesOf("create banner").size(), 1u);

    // Restarting must neither build a second manager nor ask for another banner, so the pointer
    // and the count stay as they were.
    HC::Core::User::instance->Restart();
    Frames(3);
    EXPECT_EQ(ADManager::instance, manager) << "one manager for the whole process";
    EXPECT_EQ(provider->TimesOf("create banner").size(), 1u);
}
