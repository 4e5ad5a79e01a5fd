#pragma once
// The engine's log: info, warning and error lines, sent to every sink. The
// default sink writes to standard error; tests add a memory sink to read what
// was logged.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Lines below this level are dropped by the standard-error sink (default Info).
    static void SetConsoleLevel(LogLevel level);
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line logged while it lives; for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    bool Contains(std::string_view fragment, LogLevel atLeast = LogLevel::Debug) const;
    int Count(LogLevel level) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    int sinkId_;
};

}  // namespace engine
