/*
 * Covers analytics events from the report to the sink, which either writes one JSON object per
 * line to a file or keeps the events in memory, and the session start recorded when a component is
 * activated. Analytics stamps an event with the time from its clock and hands it to the current
 * sink; some tests skip that step and give a file sink a finished event. The sink and the clock
 * are process-wide, so a test that sets one puts it back to null.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/services/analytics.h"
#include "engine/services/attribution.h"

using namespace engine;
using ordered_json = nlohmann::ordered_json;

namespace {
// Splits by hand and not with getline, which would accept a last line without its newline. For
// "a\nb" both lines are returned, but the check fails. A file that cannot be opened gives no
// lines.
std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    std::string all = text.str();
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        EXPECT_NE(end, std::string::npos) << "the last line is not whole";
        if (end == std::string::npos) end = all.size();
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class AnalyticsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test runs that go on at the same time out of each other's folder.
        folder =
            std::filesystem::temp_directory_path() / ("cd_analytics_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        // The fraction .25 is exact in binary, so the time survives the way through JSON text
        // unchanged.
        Analytics::SetClock([] { return 1700000000.25; });
    }
    void TearDown() override {
        // Analytics lets go of the sink before the folder under its file is removed.
        Analytics::SetSink(nullptr);
        Analytics::SetClock(nullptr);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};
}  // namespace

TEST_F(AnalyticsFileTest, EachEventIsOneJsonLineWithItsParametersInOrder) {
    // Neither the folder nor "nested" exists yet, so the sink has to create both levels.
    auto sink = std::make_shared<FileAnalyticsSink>(folder / "nested");
    ASSERT_TRUE(sink->isOpen());
    Analytics::SetSink(sink);
    // The name holds a quote, a line break, a backslash and a non-ASCII letter, which all have to
    // survive. "a_last" comes last here but first in the alphabet, so sorted output would show.
    Analytics::Report("level_start", {{"level_number", 3},
                                      {"level_name", "Level \"3\"\n\\ caf\xc3\xa9"},
                                      {"level_random", true},
                                      {"a_last", "x"}});
    Analytics::Report("rate_us", {});
    // On disk at once: a process killed now loses neither.

    auto lines = Lines(folder / "nested" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // Parsed as ordered_json, because plain nlohmann::json sorts its keys and would hide their
    // order in the file.
    auto first = ordered_json::parse(lines[0]);
    EXPECT_DOUBLE_EQ(first["time"].get<double>(), 1700000000.25);
    EXPECT_EQ(first["name"], "level_start");
    std::vector<std::string> keys;
    for (auto& [key, value] : first["parameters"].items())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"level_number", "level_name", "level_random", "a_last"}));
    EXPECT_EQ(first["parameters"]["level_number"], 3);
    EXPECT_EQ(first["parameters"]["level_random"], true);
    EXPECT_EQ(first["parameters"]["level_name"], "Level \"3\"\n\\ caf\xc3\xa9");
    // Looks at the raw text: the line break must be written as an escape, or the event would
    // spread over two lines.
    EXPECT_NE(lines[0].find(R"(Level \"3\"\n\\ caf)"), std::string::npos) << lines[0];
    EXPECT_EQ(ordered_json::parse(lines[1])["parameters"], ordered_json::object());
}

TEST_F(AnalyticsFileTest, LinesAppendAcrossSinksAndBadTextIsReplaced) {
    {
        FileAnalyticsSink sink(folder);
        // The bytes 0xff and 0xfe never occur in valid UTF-8, and by default the JSON library
        // throws when it writes such text.
        sink.Record({1.0, "one", {{"s", "\xff\xfe broken"}}});
    }
    // The first sink is gone with its scope; this one opens the same file and must add to it.
    FileAnalyticsSink again(folder);
    again.Record({2.0, "two", {}});
    again.Flush();
    auto lines = Lines(again.path());
    ASSERT_EQ(lines.size(), 2u);
    for (auto& line : lines)
        EXPECT_NO_THROW(ordered_json::parse(line)) << line;
    EXPECT_EQ(ordered_json::parse(lines[1])["name"], "two");
}

TEST_F(AnalyticsFileTest, AnUnwritableFolderDropsEventsQuietly) {
    // Folders cannot be created under /proc, not even by root.
    FileAnalyticsSink sink("/proc/no/such/folder");
    EXPECT_FALSE(sink.isOpen());
    sink.Record({1.0, "one", {}});
    sink.Flush();
}

TEST(Analytics, MemorySinkKeepsTypedParametersAndReplacingASinkFlushesIt) {
    auto memory = std::make_shared<MemoryAnalyticsSink>();
    Analytics::SetSink(memory);
    // A string literal converts to bool more readily than to a string class, so the value type has
    // to treat it separately.
    Analytics::Report("gift_opened", {{"gift_type", "moneyGift"}, {"level", 0}, {"ok", false}});
    ASSERT_EQ(memory->events.size(), 1u);
    const auto& p = memory->events[0].parameters;
    EXPECT_TRUE(p[0].value.isString()) << "a literal is text, not a bool";
    EXPECT_TRUE(p[1].value.isInt());
    EXPECT_TRUE(p[2].value.isBool());
    EXPECT_EQ(p[2].value.ToString(), "False");
    // No clock is set in this test, so the time is the real one, in seconds since the Unix epoch.
    EXPECT_GT(memory->events[0].time, 1.6e9);
    Analytics::SetSink(nullptr);
    EXPECT_EQ(memory->flushes, 1);
    Analytics::Report("dropped");
    EXPECT_EQ(memory->events.size(), 1u);
}

TEST(Attribution, EachActivationRecordsASessionStart) {
    Runtime::ResetForTests();
    auto memory = std::make_shared<MemoryAnalyticsSink>();
    Analytics::SetSink(memory);
    GameObject* go = GameObject::Create("attribution");
    // Switched off before the component is added, as adding it to an active object could already
    // start a session.
    go->SetActive(false);
    go->AddComponent<AttributionComponent>();
    EXPECT_TRUE(memory->events.empty()) << "inactive until the ad manager activates it";
    go->SetActive(true);
    ASSERT_EQ(memory->events.size(), 1u);
    EXPECT_EQ(memory->events[0].name, AttributionComponent::kSessionStartEvent);
    Analytics::SetSink(nullptr);
    Runtime::ResetForTests();
}
