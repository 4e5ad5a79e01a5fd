/*
 * Checks the events that EventsManager's senders hand to the analytics sink and the lines they
 * write to the log. A table runs the senders one by one and compares name, parameter order, values
 * and flushes. The other tests cover how string values are normalised, how ad events take the
 * connection from the network state, and how log lines are built. Sink and log are shared within a
 * test, so they are cleared between cases to keep one sender's output from counting for the next.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/services/events_manager.h"
#include "services_fixture.h"

using namespace services_test;
using engine::AnalyticsParameter;
using Params = std::vector<AnalyticsParameter>;

namespace {
class EventsManagerTest : public ServicesTest {};

// One row of the sender table: send makes the call, and the rest is what the sink must hold
// afterwards. The parameters are a vector, so their order is compared too.
struct SenderCase {
    const char* label;
    std::function<void()> send;
    const char* name;
    Params parameters;
    bool flushes;
};
}  // namespace

TEST_F(EventsManagerTest, EverySenderReportsItsNameAndParametersInOrder) {
    using E = EventsManager;
    // Inputs are partly mixed case with spaces, and the expected values are in their sent form:
    // "Golden Bat" becomes "golden_bat". A capital inside a word adds no underscore, so
    // "moneyGift" becomes "moneygift". Numbers passed as text, such as "250", stay text.
    const std::vector<SenderCase> cases = {
        {"level start",
         [] { E::SendEvent_LevelStart(3, "stage_3", 7, "default", 1, false, "normal", "classic"); },
         "level_start",
         {{"level_number", 3},
          {"level_name", "stage_3"},
          {"level_count", 7},
          {"level_diff", "default"},
          {"level_loop", 1},
          {"level_random", false},
          {"level_type", "normal"},
          {"game_mode", "classic"}},
         true},
        {"level finish",
         [] {
             // The argument order differs from the event's order: progress 50 comes before time 12
             // here, but time goes out first, and the game mode, passed last, is sent ahead of the
             // result.
             E::SendEvent_LevelFinish(4, "stage_4", 9, "default", 1, true, "normal", "fail", 50, 12,
                                      2, "classic");
         },
         "level_finish",
         {{"level_number", 4},
          {"level_name", "stage_4"},
          {"level_count", 9},
          {"level_diff", "default"},
          {"level_loop", 1},
          {"level_random", true},
          {"level_type", "normal"},
          {"game_mode", "classic"},
          {"result", "fail"},
          {"time", 12},
          {"progress", 50},
          {"continue", 2}},
         true},
        {"ads",
         [] {
             // The call passes no connection; the sender adds it as the last parameter from the
             // network state.
             E::SendEvent_ads(E::SendEventType::video_ads_started, E::SendEventADType::rewarded,
                              "revive_screen", "start");
         },
         "video_ads_started",
         {{"ad_type", "rewarded"},
          {"placement", "revive_screen"},
          {"result", "start"},
          {"connection", true}},
         false},
        {"skin unlock",
         [] { E::SendEvent_unlockSkin("weapon_skin", "Golden Bat", "Epic", "video"); },
         "skin_unlock",
         {{"skin_type", "weapon_skin"},
          {"skin_name", "golden_bat"},
          {"skin_rarity", "epic"},
          {"unlock_type", "video"}},
         false},
        {"gift",
         [] { E::SendEvent_gift("moneyGift", "250", 0); },
         "gift_opened",
         {{"gift_type", "moneygift"}, {"reward", "250"}, {"level", 0}},
         false},
        {"upgrade",
         [] { E::SendEvent_unlockUpgrade("Speed Boost", 2, "money"); },
         "upgrade_unlock",
         {{"upgrade_name", "speed_boost"}, {"upgrade_level", 2}, {"unlock_type", "money"}},
         false},
        {"rate us",
         [] { E::SendEvent_rateUs("new_version", 5); },
         "rate_us",
         {{"show_reason", "new_version"}, {"rate_result", 5}},
         false},
    };
    for (const SenderCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Emptied before each call, so that a size of 1 proves this sender sent a single event,
        // and a flush count of 1 belongs to it alone.
        sink->events.clear();
        sink->flushes = 0;
        c.send();
        ASSERT_EQ(sink->events.size(), 1u);
        EXPECT_EQ(sink->events[0].name, c.name);
        EXPECT_EQ(sink->events[0].parameters, c.parameters);
        // The table expects a flush from the two level events and none from the others.
        EXPECT_EQ(sink->flushes, c.flushes ? 1 : 0);
    }
}

TEST_F(EventsManagerTest, StringValuesAreLowerCasedWithUnderscoresAndNothingElseChanges) {
    EXPECT_EQ(EventsManager::RemoveSpaceAndUppers("Shop_Epic_Category"), "shop_epic_category");
    EXPECT_EQ(EventsManager::RemoveSpaceAndUppers("main screen"), "main_screen");
    EXPECT_EQ(EventsManager::RemoveSpaceAndUppers("Gift Box 2"), "gift_box_2");

    // This overload changes the list in place and touches string values alone: the name "Placement
    // Name" keeps its capitals and space, and the number and the flag stay as they are.
    EventsManager::Parameters params{{"Placement Name", "Main Screen"}, {"Count", 3}, {"On", true}};
    EventsManager::RemoveSpaceAndUppers(params);
    EXPECT_EQ(params, (EventsManager::Parameters{
                          {"Placement Name", "main_screen"}, {"Count", 3}, {"On", true}}));

    EventsManager::SendEvent_ads(EventsManager::SendEventType::video_ads_watch,
                                 EventsManager::SendEventADType::banner, "main screen", "watched");
    // Index 1 is the placement, after ad_type.
    EXPECT_EQ(sink->events.back().parameters[1].value.asString(), "main_screen");
}

TEST_F(EventsManagerTest, AdEventsCarryTheConnection) {
    // Forces the offline state, so the flag must turn false, where the sender table expects true.
    engine::Network::SetOverride(engine::NetworkReachability::NotReachable);
    EventsManager::SendEvent_ads(EventsManager::SendEventType::video_ads_available,
                                 EventsManager::SendEventADType::interstitial, "Finish",
                                 "not_available");
    EXPECT_EQ(sink->events.back().parameters.back(), (AnalyticsParameter{"connection", false}));
    EXPECT_EQ(EventsManager::NameOf(EventsManager::SendEventType::video_ads_available),
              std::string("video_ads_available"));
    EXPECT_EQ(EventsManager::NameOf(EventsManager::SendEventADType::banner), std::string("banner"));
}

TEST_F(EventsManagerTest, EveryEventIsLoggedInOneLineUnderItsTitle) {
    engine::LogCapture log;
    EventsManager::SendEvent_LevelStart(1, "Stage_1", 1, "default", 1, false, "normal", "classic");
    // The line shows values after normalising, "Stage_1" as stage_1, and writes a false flag as
    // "False". A list with entries ends in " , }", while an empty one gives just "{}".
    EXPECT_TRUE(log.Contains(
        "Event Sended: Level Start = { [<color=yellow>level_number: 1</color>] ,  "
        "[<color=yellow>level_name: stage_1</color>] ,  [<color=yellow>level_count: 1</color>] "
        ",  [<color=yellow>level_diff: default</color>] ,  [<color=yellow>level_loop: "
        "1</color>] ,  [<color=yellow>level_random: False</color>] ,  "
        "[<color=yellow>level_type: normal</color>] ,  [<color=yellow>game_mode: "
        "classic</color>] , }"));
    EXPECT_EQ(EventsManager::FormatEventLine("rate us", {}), "Event Sended: rate us = {}");

    // Some senders write a plain line besides the formatted one, so the upgrade call appears
    // twice, once for each line. Plain lines carry the arguments as passed: "Golden Key" keeps its
    // capitals and space.
    const std::vector<std::pair<std::function<void()>, std::string>> titles = {
        {[] {
             EventsManager::SendEvent_LevelFinish(1, "stage_1", 1, "default", 1, false, "normal",
                                                  "win", 100, 3, 0, "classic");
         },
         "Event Sended: Level Finish = {"},
        {[] {
             EventsManager::SendEvent_ads(EventsManager::SendEventType::video_ads_watch,
                                          EventsManager::SendEventADType::interstitial, "Finish",
                                          "watched");
         },
         "Event Sended: video_ads_watch = {"},
        {[] { EventsManager::SendEvent_unlockSkin("weapon_skin", "a", "b", "c"); },
         "Event Sended: unlock skin event = {"},
        {[] { EventsManager::SendEvent_gift("chestRoom", "Golden Key", 0); },
         "Events sended:giftOpened & chestRoom & Golden Key"},
        {[] { EventsManager::SendEvent_gift("chestRoom", "money", 0); },
         "Event Sended: gift event = {"},
        {[] { EventsManager::SendEvent_unlockUpgrade("Speed", 2, "video"); },
         "Events sended:unlockSkin & Speed & 2 & video"},
        {[] { EventsManager::SendEvent_unlockUpgrade("Speed", 2, "video"); },
         "Event Sended: Unlock upgrade event = {"},
        {[] { EventsManager::SendEvent_rateUs("new_version", 4); },
         "Event Sended: Rate us event = { [<color=yellow>show_reason: new_version</color>] ,  "
         "[<color=yellow>rate_result: 4</color>] , }"},
    };
    for (const auto& [send, line] : titles) {
        SCOPED_TRACE(line);
        // Without this a line left by an earlier case could satisfy the search, as with the two
        // upgrade cases.
        log.Clear();
        send();
        EXPECT_TRUE(log.Contains(line));
    }

    // The plain line comes before the formatted one.
    log.Clear();
    EventsManager::SendEvent_gift("moneyGift", "100", 0);
    auto lines = log.lines();
    // Stops the test here if a line is missing, as the next checks index the first two.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Events sended:giftOpened & moneyGift & 100");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the line begins with this title.
    EXPECT_EQ(lines[1].text.rfind("Event Sended: gift event", 0), 0u);
}
