/*
 * Sends each log line to standard error, if its level is high enough, and then to every registered
 * sink. The sinks live in one process-wide state under a mutex, which is held only to copy or
 * change the table. LogCapture registers a sink on construction, removes it on destruction, and
 * guards its stored lines with a mutex of its own.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace engine {

namespace {
// The mutex guards sinks and nextId; consoleLevel is atomic so Write can test it without the lock.
struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    std::atomic<int> consoleLevel{static_cast<int>(LogLevel::Info)};
};

// Built on first use, so logging from another file's static initialiser works.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (static_cast<int>(level) >= s.consoleLevel.load())
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                     text.data());
    // Sinks run on a copy with the lock released, so a sink may itself log or add and remove sinks
    // without deadlock. They get every level, whatever the console level is.
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks)
        sink(level, text);
}

void Log::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = static_cast<int>(level);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why the class can't be copied.
    sinkId_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId_);
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view fragment, LogLevel atLeast) const {
    std::lock_guard lock(mutex_);
    for (auto& line : lines_)
        if (line.level >= atLeast && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

// Counts this exact level, whereas Contains takes its level as a minimum.
int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& line : lines_)
        n += line.level == level;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
