#pragma once
// A clean process for the services tests: no scene, no tweens, an empty
// in-memory preference store, a network that is reachable, analytics kept
// in memory, and a local ad provider that records what the game asks of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/services/analytics.h"
#include "engine/services/attribution.h"
#include "engine/services/local_ad_provider.h"
#include "engine/services/network.h"
#include "engine/tween/tweens.h"
#include "game/core/time_manager.h"
#include "game/services/ad_manager.h"

namespace services_test {

// The provider with a log of the requests the game made, stamped with the
// scaled time at which they were made.
class RecordingProvider : public engine::LocalAdProvider {
  public:
    using LocalAdProvider::LocalAdProvider;
    struct Request {
        std::string what;
        double time;
    };
    std::vector<Request> requests;

    void LoadInterstitial(const std::string& id) override {
        Record("load interstitial");
        LocalAdProvider::LoadInterstitial(id);
    }
    void LoadRewarded(const std::string& id) override {
        Record("load rewarded");
        LocalAdProvider::LoadRewarded(id);
    }
    void CreateBanner(const std::string& id, engine::Color background) override {
        Record("create banner");
        LocalAdProvider::CreateBanner(id, background);
    }
    std::vector<double> TimesOf(const std::string& what) const {
        std::vector<double> out;
        for (const Request& r : requests)
            if (r.what == what) out.push_back(r.time);
        return out;
    }

  private:
    void Record(std::string what) { requests.push_back({std::move(what), engine::Time::time()}); }
};

inline constexpr const char* kInterstitialId = "test-interstitial";
inline constexpr const char* kRewardedId = "test-rewarded";
inline constexpr const char* kBannerId = "test-banner";

class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Runtime::ResetForTests();
        engine::Tweens::Init();
        engine::Tweens::KillAll();
        engine::PlayerPrefs::Close();
        engine::Resources::SetAssetsRoot("assets");
        engine::Network::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        sink = std::make_shared<engine::MemoryAnalyticsSink>();
        engine::Analytics::SetSink(sink);
        ADManager::ADtimeStamp = 0.0f;
        ADManager::bannerShowed = false;
        ADManager::isADPlaying = false;
        ADManager::onInterstitialHideCallback = nullptr;
        HC::Core::TimeManager::SetTimescale(1.0f);
    }
    void TearDown() override {
        engine::Tweens::KillAll();
        // The manager goes before the provider it listens to.
        engine::Runtime::ResetForTests();
        engine::AdMediation::Install(nullptr);
        engine::Analytics::SetSink(nullptr);
        engine::Network::SetOverride(std::nullopt);
        engine::PlayerPrefs::Close();
        HC::Core::TimeManager::SetTimescale(1.0f);
    }

    RecordingProvider& InstallProvider(engine::LocalAdProvider::Config config = {}) {
        auto owned = std::make_shared<RecordingProvider>(config);
        provider = owned.get();
        engine::AdMediation::Install(owned);
        return *provider;
    }

    // An ad manager as the loading scene builds it: the attribution
    // component waits, inactive, under it.
    ADManager* MakeManager(bool enableAds = true, std::string interstitial = kInterstitialId,
                           std::string rewarded = kRewardedId, std::string banner = kBannerId) {
        engine::Runtime::BeginDeferredAwake();
        engine::GameObject* go = engine::GameObject::Create("ADManager");
        auto* manager = go->AddComponent<ADManager>();
        manager->enableAds = enableAds;
        manager->applicationKey = "test-key";
        manager->androidInterstitialAdUnitId = std::move(interstitial);
        manager->androidRewardedAdUnitId = std::move(rewarded);
        manager->androidBannerADUnitId = std::move(banner);
        engine::GameObject* attribution =
            engine::GameObject::Create("Attribution", &go->transform());
        attribution->AddComponent<engine::AttributionComponent>();
        attribution->SetActive(false);
        engine::Runtime::EndDeferredAwake();
        return manager;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Runtime::Tick(1.0f / 60.0f);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // The events reported under a name, in order.
    std::vector<engine::AnalyticsEvent> EventsNamed(const std::string& name) const {
        std::vector<engine::AnalyticsEvent> out;
        for (const auto& e : sink->events)
            if (e.name == name) out.push_back(e);
        return out;
    }
    // The advertisement events as "name ad_type placement result", in order.
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> out;
        for (const auto& e : sink->events) {
            if (e.name.rfind("video_ads_", 0) != 0) continue;
            std::string line = e.name;
            for (const auto& p : e.parameters)
                if (p.name != "connection") {
                    line += ' ';
                    line += p.value.ToString();
                }
            out.push_back(line);
        }
        return out;
    }

    std::shared_ptr<engine::MemoryAnalyticsSink> sink;
    RecordingProvider* provider = nullptr;
};

}  // namespace services_test
