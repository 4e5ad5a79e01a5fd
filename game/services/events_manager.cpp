/*
 * Builds the parameter list for each kind of game event and hands it to the engine's analytics.
 * Every SendEvent_ method ends in Send, which rewrites the text values, logs the result and then
 * reports it, so Send's log line shows the same values as the analytics. Level start and finish
 * share LevelParameters and ask for a flush; the other events do not. No state is kept between
 * calls.
 */
#include "game/services/events_manager.h"

#include "engine/core/log.h"
#include "engine/services/network.h"

using engine::AnalyticsParameter;

// Works byte by byte on a copy: "Level 3 Hard" becomes "level_3_hard". Two spaces in a row give
// two underscores, and tabs, digits and the bytes of accented UTF-8 letters stay as they are.
std::string EventsManager::RemoveSpaceAndUppers(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == ' ')
            c = '_';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Rewrites the list in place. Numbers and booleans are passed over, so they keep their type.
void EventsManager::RemoveSpaceAndUppers(Parameters& parameters) {
    for (AnalyticsParameter& p : parameters)
        if (p.value.isString()) p.value = RemoveSpaceAndUppers(p.value.asString());
}

std::string EventsManager::FormatEventLine(std::string_view eventName,
                                           const Parameters& parameters) {
    std::string line = "Event Sended: " + std::string(eventName) + " = {";
    // Each entry, the last one too, ends in " , ", and an empty list leaves just "{}" after the
    // title.
    for (const AnalyticsParameter& p : parameters)
        line += " [<color=yellow>" + p.name + ": " + p.value.ToString() + "</color>] , ";
    line += "}";
    return line;
}

void EventsManager::DebugEventParametrs(std::string_view eventName, const Parameters& parameters) {
    engine::Log::Debug(FormatEventLine(eventName, parameters));
}

// The names are string literals, so the pointer stays valid for the whole run. The return after
// the switch answers for a value outside the enumerators, such as one cast from an integer.
const char* EventsManager::NameOf(SendEventType type) {
    switch (type) {
        case SendEventType::video_ads_available:
            return "video_ads_available";
        case SendEventType::video_ads_started:
            return "video_ads_started";
        case SendEventType::video_ads_watch:
            return "video_ads_watch";
    }
    return "video_ads_available";
}

const char* EventsManager::NameOf(SendEventADType type) {
    switch (type) {
        case SendEventADType::interstitial:
            return "interstitial";
        case SendEventADType::rewarded:
            return "rewarded";
        case SendEventADType::banner:
            return "banner";
    }
    return "interstitial";
}

// Takes the list by value, so the rewriting never reaches a list the caller still holds. eventName
// is reported exactly as given, so callers must pass it already lower-cased with underscores;
// logTitle appears only in the log.
void EventsManager::Send(std::string_view eventName, std::string_view logTitle,
                         Parameters parameters, bool flush) {
    RemoveSpaceAndUppers(parameters);
    // Has to come before Report: the list is moved into that call and may be empty afterwards.
    DebugEventParametrs(logTitle, parameters);
    engine::Analytics::Report(eventName, std::move(parameters));
    if (flush) engine::Analytics::Flush();
}

EventsManager::Parameters EventsManager::LevelParameters(int level, std::string_view levelName,
                                                         int levelCount, std::string_view levelDiff,
                                                         int level_loop, bool level_random,
                                                         std::string_view level_type,
                                                         std::string_view gameMode) {
    // The common part of both level events. The order matters to whoever reads the log, since
    // FormatEventLine prints entries in list order.
    return {{"level_number", level},    {"level_name", levelName},  {"level_count", levelCount},
            {"level_diff", levelDiff},  {"level_loop", level_loop}, {"level_random", level_random},
            {"level_type", level_type}, {"game_mode", gameMode}};
}

void EventsManager::SendEvent_LevelStart(int level, std::string_view levelName, int levelCount,
                                         std::string_view levelDiff, int level_loop,
                                         bool level_random, std::string_view level_type,
                                         std::string_view gameMode) {
    Send("level_start", "Level Start",
         LevelParameters(level, levelName, levelCount, levelDiff, level_loop, level_random,
                         level_type, gameMode),
         true);
}

void EventsManager::SendEvent_LevelFinish(int level, std::string_view levelName, int levelCount,
                                          std::string_view levelDiff, int level_loop,
                                          bool level_random, std::string_view level_type,
                                          std::string_view result, int progress, int time,
                                          int continueCount, std::string_view gameMode) {
    // Starts from the same eight entries as the start event, so the two can be matched by level;
    // with the four added below, a finish carries twelve.
    Parameters parameters = LevelParameters(level, levelName, levelCount, levelDiff, level_loop,
                                            level_random, level_type, gameMode);
    // The finish's own values follow the eight of the start, time before progress.
    parameters.push_back({"result", result});
    parameters.push_back({"time", time});
    parameters.push_back({"progress", progress});
    parameters.push_back({"continue", continueCount});
    Send("level_finish", "Level Finish", std::move(parameters), true);
}

void EventsManager::SendEvent_ads(SendEventType event_type, SendEventADType ad_type,
                                  std::string_view ad_placement, std::string_view result) {
    // The connection state is read here, at the moment of the event, and not taken from the
    // caller.
    Parameters parameters{{"ad_type", NameOf(ad_type)},
                          {"placement", ad_placement},
                          {"result", result},
                          {"connection", engine::Network::reachable()}};
    // The step's name serves as both event name and log title.
    Send(NameOf(event_type), NameOf(event_type), std::move(parameters), false);
}

void EventsManager::SendEvent_unlockSkin(std::string_view skinType, std::string_view skinName,
                                         std::string_view skinRarity, std::string_view unlockType) {
    Send("skin_unlock", "unlock skin event",
         {{"skin_type", skinType},
          {"skin_name", skinName},
          {"skin_rarity", skinRarity},
          {"unlock_type", unlockType}},
         false);
}

void EventsManager::SendEvent_gift(std::string_view giftType, std::string_view reward, int level) {
    // Writes the values as passed in, before any rewriting; Send then logs its own line with the
    // rewritten ones, so one gift gives two log lines.
    engine::Log::Debug("Events sended:giftOpened & " + std::string(giftType) + " & " +
                       std::string(reward));
    Send("gift_opened", "gift event",
         {{"gift_type", giftType}, {"reward", reward}, {"level", level}}, false);
}

void EventsManager::SendEvent_unlockUpgrade(std::string_view upgradeName, int upgradeLevel,
                                            std::string_view unlockType) {
    engine::Log::Debug("Events sended:unlockSkin & " + std::string(upgradeName) + " & " +
                       std::to_string(upgradeLevel) + " & " + std::string(unlockType));
    Send("upgrade_unlock", "Unlock upgrade event",
         {{"upgrade_name", upgradeName},
          {"upgrade_level", upgradeLevel},
          {"unlock_type", unlockType}},
         false);
}

// rateResult goes out as the number given, without a range check.
void EventsManager::SendEvent_rateUs(std::string_view showReason, int rateResult) {
    Send("rate_us", "Rate us event", {{"show_reason", showReason}, {"rate_result", rateResult}},
         false);
}
