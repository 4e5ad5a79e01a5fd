#pragma once
// A pointer that replays a timeline, for tests and headless runs: presses,
// moves and releases at viewport coordinates (0..1, origin bottom-left) at
// given seconds of unscaled game time. Each frame it feeds every event whose
// time has come, in time order, converted to pixels of the current screen.
//
// Script files hold one event a line, "SECONDS down|move|up X Y"; lines
// starting with # and blank lines are skipped. Bad lines are reported with
// their line number and left out. Only regular files are read, up to 64 MB.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/backend.h"

namespace engine {

class ScriptedPointer : public InputBackend {
  public:
    enum class Action { Down, Move, Up };
    struct Event {
        double seconds = 0.0;
        Action action = Action::Down;
        Vector2 viewport;
    };

    ScriptedPointer& Down(double seconds, Vector2 viewport);
    ScriptedPointer& Move(double seconds, Vector2 viewport);
    ScriptedPointer& Up(double seconds, Vector2 viewport);
    // Down at `seconds`, up `hold` seconds later at the same place.
    ScriptedPointer& Tap(double seconds, Vector2 viewport, double hold = 0.05);
    ScriptedPointer& Add(Event event);

    // Parses a script; `source` names it in error messages. Errors read
    // "<source>:<line>: <what is wrong>" and are logged as warnings too.
    static std::shared_ptr<ScriptedPointer> Parse(std::string_view text, std::string_view source,
                                                  std::vector<std::string>* errors = nullptr);
    // Null (with a logged error) when the file cannot be read.
    static std::shared_ptr<ScriptedPointer> LoadFile(const std::filesystem::path& path,
                                                     std::vector<std::string>* errors = nullptr);

    const std::vector<Event>& events() const { return events_; }
    size_t replayed() const { return next_; }
    bool finished() const { return next_ >= events_.size(); }

    void Poll() override;

    // A script file larger than this is refused; bad lines past the count are
    // counted, not reported one by one.
    static constexpr size_t kMaxScriptBytes = 64u << 20;
    static constexpr int kMaxReportedLines = 20;

  private:
    std::vector<Event> events_;  // kept in time order
    size_t next_ = 0;
};

}  // namespace engine
