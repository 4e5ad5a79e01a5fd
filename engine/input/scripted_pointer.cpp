/*
 * Replays a timeline of presses, moves and releases into InputFeed. Events arrive through the
 * builder calls or from script text, and either way land in one vector, which Poll walks with the
 * cursor next_. That cursor only moves forward, so an event is fed once. LoadFile reads the bytes
 * and hands them to Parse, which sorts its events in one go instead of inserting them singly
 * through Add.
 */
#include "engine/input/scripted_pointer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace engine {

namespace {
// The words are views into `line`, so they are valid only while the script text lives. A carriage
// return counts as a blank, which lets files with Windows line endings parse the same way.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be used up, so "1.5s" fails although it starts with a number. from_chars
// accepts "inf" and "nan", hence the finite test; it also ignores the locale, so the decimal sign
// is always a point.
bool Number(std::string_view word, double& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

// Empty when the line is good.
std::string ParseLine(std::string_view line, ScriptedPointer::Event& event) {
    auto words = Words(line);
    if (words.size() != 4) return "expected \"SECONDS down|move|up X Y\"";
    double seconds, x, y;
    if (!Number(words[0], seconds) || seconds < 0.0)
        return "bad time '" + std::string(words[0]) + "'";
    if (words[1] == "down")
        event.action = ScriptedPointer::Action::Down;
    else if (words[1] == "move")
        event.action = ScriptedPointer::Action::Move;
    else if (words[1] == "up")
        event.action = ScriptedPointer::Action::Up;
    else
        return "unknown action '" + std::string(words[1]) + "'";
    // Positions only have to be finite numbers: values outside 0..1 are accepted and put the
    // pointer off the screen.
    if (!Number(words[2], x) || !Number(words[3], y))
        return "bad position '" + std::string(words[2]) + " " + std::string(words[3]) + "'";
    event.seconds = seconds;
    event.viewport = {float(x), float(y)};
    return {};
}
}  // namespace

// The search starts at next_, so events already replayed are never shifted and a late one still
// gets its turn. With times 0, 1, 3, 5 and next_ at 2, adding 0.5 puts it at index 2, to be fed by
// the next Poll; adding 3 puts it at index 3, behind the existing 3.
ScriptedPointer& ScriptedPointer::Add(Event event) {
    // After every event at the same time, so equal times keep their order.
    auto pos = std::upper_bound(events_.begin() + next_, events_.end(), event.seconds,
                                [](double s, const Event& e) { return s < e.seconds; });
    events_.insert(pos, event);
    return *this;
}

ScriptedPointer& ScriptedPointer::Down(double seconds, Vector2 viewport) {
    return Add({seconds, Action::Down, viewport});
}
ScriptedPointer& ScriptedPointer::Move(double seconds, Vector2 viewport) {
    return Add({seconds, Action::Move, viewport});
}
ScriptedPointer& ScriptedPointer::Up(double seconds, Vector2 viewport) {
    return Add({seconds, Action::Up, viewport});
}
// With a hold of zero both events share one time, and the release still comes second because Add
// places it after its equals.
ScriptedPointer& ScriptedPointer::Tap(double seconds, Vector2 viewport, double hold) {
    Down(seconds, viewport);
    return Up(seconds + hold, viewport);
}

std::shared_ptr<ScriptedPointer> ScriptedPointer::Parse(std::string_view text,
                                                        std::string_view source,
                                                        std::vector<std::string>* errors) {
    auto pointer = std::make_shared<ScriptedPointer>();
    std::vector<Event> events;
    int number = 0;
    int reported = 0;
    size_t start = 0;
    // Start may equal the size, which substr allows; that pass sees the empty line after a final
    // newline, or an empty script, and skips it as blank.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        auto words = Words(line);
        // Only a # that opens the first word marks a comment. One placed after an event adds words
        // to that line, which is then reported as bad.
        if (words.empty() || words[0].front() == '#') continue;
        Event event;
        std::string problem = ParseLine(line, event);
        if (problem.empty()) {
            events.push_back(event);
            continue;
        }
        // A file of nothing but bad lines must not flood the log.
        if (++reported > kMaxReportedLines) continue;
        std::string message = std::string(source) + ":" + std::to_string(number) + ": " + problem;
        Log::Warning("input script " + message);
        if (errors) errors->push_back(std::move(message));
    }
    // With 25 bad lines, 20 are logged one by one and this line says 5 more. The caller's error
    // list is held to the same 20 and gets no entry for the rest.
    if (reported > kMaxReportedLines)
        Log::Warning("input script " + std::string(source) + ": " +
                     std::to_string(reported - kMaxReportedLines) + " more bad lines left out");
    // Sorted once, stably, so events at the same time keep their order.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.seconds < b.seconds; });
    pointer->events_ = std::move(events);
    return pointer;
}

std::shared_ptr<ScriptedPointer> ScriptedPointer::LoadFile(const std::filesystem::path& path,
                                                           std::vector<std::string>* errors) {
    auto refuse = [&](const std::string& why) -> std::shared_ptr<ScriptedPointer> {
        Log::Error("input script: cannot read '" + path.string() + "': " + why);
        if (errors) errors->push_back(path.string() + ": " + why);
        return nullptr;
    };
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so a missing path, a directory
    // and a failed lookup all end here.
    if (!std::filesystem::is_regular_file(path, ec)) return refuse("not a file");
    std::ifstream file(path, std::ios::binary);
    if (!file) return refuse("cannot be read");
    // Read with a bound, so a file that grows while it is read stops there too.
    std::string text(kMaxScriptBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(file.gcount()));
    // The buffer holds one byte more than the limit, so filling it proves the file is too large
    // without asking for its size. A shorter file ends the read early, and gcount gives the true
    // length.
    if (text.size() > kMaxScriptBytes) return refuse("larger than 64 MB");
    return Parse(text, path.string(), errors);
}

void ScriptedPointer::Poll() {
    const double now = Time::unscaledTime();
    // The size is read at each Poll, so a resized window changes where later events land. On a
    // 1920 by 1080 screen, viewport (0.5, 0.25) becomes pixel (960, 270).
    const Vector2 size{float(Screen::width()), float(Screen::height())};
    // The small slack keeps an event from slipping a frame when summed frame times fall just short
    // of its second. After a long frame several events may be due, and all of them are fed here in
    // order.
    while (next_ < events_.size() && events_[next_].seconds <= now + 1e-9) {
        const Event& e = events_[next_++];
        const Vector2 pixels{e.viewport.x * size.x, e.viewport.y * size.y};
        switch (e.action) {
            case Action::Down:
                InputFeed::Press(pixels);
                break;
            case Action::Move:
                InputFeed::Move(pixels);
                break;
            case Action::Up:
                InputFeed::Release(pixels);
                break;
        }
    }
}

}  // namespace engine
