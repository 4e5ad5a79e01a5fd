#pragma once
// The analytics service: events with a name and an ordered list of
// parameters (int, bool or string), handed to a sink as they are reported.
// Sinks may buffer; Flush asks them to send what they hold at once. The
// file sink appends one JSON object a line to analytics.jsonl in the data
// folder; the memory sink keeps events for tests.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class AnalyticsValue {
  public:
    AnalyticsValue(int v) : value_(v) {}
    AnalyticsValue(bool v) : value_(v) {}
    AnalyticsValue(std::string v) : value_(std::move(v)) {}
    AnalyticsValue(std::string_view v) : value_(std::string(v)) {}
    AnalyticsValue(const char* v) : value_(std::string(v)) {}

    bool isInt() const { return std::holds_alternative<int>(value_); }
    bool isBool() const { return std::holds_alternative<bool>(value_); }
    bool isString() const { return std::holds_alternative<std::string>(value_); }
    int asInt() const { return std::get<int>(value_); }
    bool asBool() const { return std::get<bool>(value_); }
    const std::string& asString() const { return std::get<std::string>(value_); }
    // The value as text: decimal, "True"/"False", or the string itself.
    std::string ToString() const;
    bool operator==(const AnalyticsValue&) const = default;

  private:
    std::variant<int, bool, std::string> value_;
};

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
    double time = 0.0;  // seconds since 1970-01-01 UTC
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    virtual void Record(const AnalyticsEvent& event) = 0;
    virtual void Flush() {}
};

class Analytics {
  public:
    // Replaces the sink; the old one is flushed first. Without a sink, events
    // are dropped.
    static void SetSink(std::shared_ptr<AnalyticsSink> sink);
    static AnalyticsSink* sink();
    static void Report(std::string_view name, std::vector<AnalyticsParameter> parameters = {});
    static void Flush();
    // The clock stamped on events; tests set a fixed one. Null: the wall clock.
    static void SetClock(std::function<double()> secondsSince1970);
};

// One JSON object a line: {"time":..,"name":..,"parameters":{..}}, the
// parameters in their order. Each line is written whole, with one append, as
// its event is reported: a process that is killed loses no event.
class FileAnalyticsSink : public AnalyticsSink {
  public:
    // Appends to `dataFolder`/analytics.jsonl, creating the folder.
    explicit FileAnalyticsSink(const std::filesystem::path& dataFolder);
    ~FileAnalyticsSink() override;
    FileAnalyticsSink(const FileAnalyticsSink&) = delete;
    FileAnalyticsSink& operator=(const FileAnalyticsSink&) = delete;

    void Record(const AnalyticsEvent& event) override;
    void Flush() override;
    const std::filesystem::path& path() const { return path_; }
    bool isOpen() const { return fd_ >= 0; }
    // The line written for an event, without its newline.
    static std::string FormatLine(const AnalyticsEvent& event);

  private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool warned_ = false;
};

class MemoryAnalyticsSink : public AnalyticsSink {
  public:
    void Record(const AnalyticsEvent& event) override { events.push_back(event); }
    void Flush() override { ++flushes; }
    std::vector<AnalyticsEvent> events;
    int flushes = 0;
};

}  // namespace engine
