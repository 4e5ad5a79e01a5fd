/*
 * Stamps reported events with a time and passes them straight to the installed sink, one of which
 * writes them to a file as JSON lines. The sink and clock live in a single static state shared by
 * the whole process. The file sink opens its file once and writes each event immediately, so its
 * flush has nothing to do. If that file cannot be opened, events sent to it are dropped.
 */
#include "engine/services/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

namespace {
struct AnalyticsState {
    std::shared_ptr<AnalyticsSink> sink;
    std::function<double()> clock;
    // Events still in a sink's buffer reach the file when the process ends.
    ~AnalyticsState() {
        if (sink) sink->Flush();
    }
};
// Built on first use, so reporting works even from another static's initialiser.
AnalyticsState& S() {
    static AnalyticsState s;
    return s;
}

double WallClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// One write(2) for the whole line: with O_APPEND no other writer can cut it.
bool WriteLine(int fd, const std::string& line) {
    ssize_t n;
    // An interrupted write that returns an error has written nothing, so repeating it cannot
    // duplicate the line.
    do {
        n = ::write(fd, line.data(), line.size());
    } while (n < 0 && errno == EINTR);
    // A partial write counts as failure and is not continued, since the rest could land after
    // another writer's line.
    return n == static_cast<ssize_t>(line.size());
}
}  // namespace

std::string AnalyticsValue::ToString() const {
    if (isInt()) return std::to_string(asInt());
    if (isBool()) return asBool() ? "True" : "False";
    return asString();
}

void Analytics::SetSink(std::shared_ptr<AnalyticsSink> sink) {
    auto& s = S();
    // Flushed before the pointer is replaced, because dropping the last reference would destroy
    // the old sink.
    if (s.sink) s.sink->Flush();
    s.sink = std::move(sink);
}

AnalyticsSink* Analytics::sink() {
    return S().sink.get();
}

void Analytics::Report(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    auto& s = S();
    // Without a sink the clock is not read either.
    if (!s.sink) return;
    AnalyticsEvent event{s.clock ? s.clock() : WallClock(), std::string(name),
                         std::move(parameters)};
    s.sink->Record(event);
}

void Analytics::Flush() {
    if (auto& sink = S().sink) sink->Flush();
}

void Analytics::SetClock(std::function<double()> secondsSince1970) {
    S().clock = std::move(secondsSince1970);
}

FileAnalyticsSink::FileAnalyticsSink(const std::filesystem::path& dataFolder)
    : path_(dataFolder / "analytics.jsonl") {
    std::error_code ec;
    // An error here is ignored because opening the file then fails too and logs the reason.
    std::filesystem::create_directories(dataFolder, ec);
    // Append mode keeps lines from earlier runs, and close-on-exec keeps the descriptor out of
    // programs the game starts.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        Log::Warning("analytics: cannot open '" + path_.string() + "': " + std::strerror(errno));
}

FileAnalyticsSink::~FileAnalyticsSink() {
    if (fd_ >= 0) ::close(fd_);
}

std::string FileAnalyticsSink::FormatLine(const AnalyticsEvent& event) {
    // The ordered type keeps parameters as reported; the plain one would sort them by name. A
    // repeated name keeps its first place and takes the last value.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : event.parameters) {
        if (p.value.isInt())
            parameters[p.name] = p.value.asInt();
        else if (p.value.isBool())
            parameters[p.name] = p.value.asBool();
        else
            parameters[p.name] = p.value.asString();
    }
    nlohmann::ordered_json line;
    line["time"] = event.time;
    line["name"] = event.name;
    line["parameters"] = std::move(parameters);
    // Bad UTF-8 becomes U+FFFD rather than losing the event.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void FileAnalyticsSink::Record(const AnalyticsEvent& event) {
    if (fd_ < 0) return;
    // Only the first failed write is logged, so a full disk does not flood the log with a warning
    // per event.
    if (!WriteLine(fd_, FormatLine(event) + "\n") && !warned_) {
        Log::Warning("analytics: cannot write '" + path_.string() + "'");
        warned_ = true;
    }
}

// Every line is already written.
void FileAnalyticsSink::Flush() {}

}  // namespace engine
