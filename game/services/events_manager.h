#pragma once
// Formats and sends the game's analytics events: level start and finish,
// advertisement steps, skin unlocks, gifts, upgrade unlocks and rate-us
// answers. Every string value is lower-cased with its spaces turned into
// "_" before sending, and every event is also written to the log in one
// fixed line, so a tester can follow them without the analytics file.

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/analytics.h"

class EventsManager {
  public:
    // Sent as text: the value's name.
    enum class SendEventADType { interstitial = 0, rewarded = 1, banner = 2 };
    // The advertisement events: the value's name is the event's name.
    enum class SendEventType {
        video_ads_available = 0,
        video_ads_started = 1,
        video_ads_watch = 2
    };

    using Parameters = std::vector<engine::AnalyticsParameter>;

    static void SendEvent_LevelStart(int level, std::string_view levelName, int levelCount,
                                     std::string_view levelDiff, int level_loop, bool level_random,
                                     std::string_view level_type, std::string_view gameMode);
    static void SendEvent_LevelFinish(int level, std::string_view levelName, int levelCount,
                                      std::string_view levelDiff, int level_loop, bool level_random,
                                      std::string_view level_type, std::string_view result,
                                      int progress, int time, int continueCount,
                                      std::string_view gameMode);
    static void SendEvent_ads(SendEventType event_type, SendEventADType ad_type,
                              std::string_view ad_placement, std::string_view result);
    static void SendEvent_unlockSkin(std::string_view skinType, std::string_view skinName,
                                     std::string_view skinRarity, std::string_view unlockType);
    static void SendEvent_gift(std::string_view giftType, std::string_view reward, int level);
    static void SendEvent_unlockUpgrade(std::string_view upgradeName, int upgradeLevel,
                                        std::string_view unlockType);
    static void SendEvent_rateUs(std::string_view showReason, int rateResult);

    // Lower case, spaces as "_"; names and other values stay, order too.
    static std::string RemoveSpaceAndUppers(std::string_view text);
    static void RemoveSpaceAndUppers(Parameters& parameters);
    // "Event Sended: <title> = { [<color=yellow>name: value</color>] , ...}"
    static std::string FormatEventLine(std::string_view eventName, const Parameters& parameters);
    static void DebugEventParametrs(std::string_view eventName, const Parameters& parameters);

    static const char* NameOf(SendEventType type);
    static const char* NameOf(SendEventADType type);

  private:
    static void Send(std::string_view eventName, std::string_view logTitle, Parameters parameters,
                     bool flush);
    static Parameters LevelParameters(int level, std::string_view levelName, int levelCount,
                                      std::string_view levelDiff, int level_loop, bool level_random,
                                      std::string_view level_type, std::string_view gameMode);
};
