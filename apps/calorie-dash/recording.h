#pragma once
// A recorded session of the game, as JSON lines: a header (the game's
// version, the assets' digest, the command line, the starting store), then
// everything that reached the game frame by frame (frame times, pointer
// events, pauses, screen sizes, calendar clock readings, the built-in player's
// own calls), the run lines and a check of the runner's place every second,
// and an end line with the frame count and the digest of every line before
// it. docs/recording.md describes the lines.

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/data.h"
#include "engine/core/digest.h"
#include "engine/core/math.h"

namespace Recording {

constexpr int kFormat = 1;

// The game's version, compared with a recording's before it is replayed.
const char* GameVersion();
// The digest of every file under the assets folder (names and contents).
std::string AssetsDigest(const std::string& assetsRoot);

struct StoredValue {
    std::string key, type, value;  // value as text, in its type's form
};
std::vector<StoredValue> ReadStore();
void WriteStore(const std::vector<StoredValue>& values);
std::string StoreDigest(const std::vector<StoredValue>& values);

struct Header {
    std::string version;
    std::string assets;  // digest
    std::vector<std::string> args;
    bool autoplay = false;  // runs are started and reported by the built-in player
    std::vector<StoredValue> store;
};

// One line after the header.
struct Entry {
    enum class Kind { FrameTime, Pointer, Pause, Screen, Clock, RunStart, RunEnd, Check, Call };
    long frame = 0;
    Kind kind = Kind::FrameTime;
    double number = 0.0;     // frame time, clock reading, pause (1) or resume (0)
    engine::Vector3 vector;  // pointer pixels (x, y), screen size (x, y), runner place
    int pointer = 0;         // 0 press, 1 move, 2 release
    std::string text;        // a run's line, a call's name
};

class Writer {
  public:
    bool Open(const std::string& path, const Header& header);
    void Add(const Entry& entry);
    // Writes the end line; nothing may be added after it.
    void Close(long frames);
    bool isOpen() const { return out_.is_open(); }

  private:
    void Line(const std::string& text);
    std::ofstream out_;
    engine::Sha256 digest_;
};

struct File {
    Header header;
    std::vector<Entry> entries;  // in frame order
    long frames = 0;
    bool complete = false;  // an end line was there
};

// Reads a recording; on failure `error` says why (a message for the player).
// A recording whose digest does not match its lines is refused.
std::optional<File> Load(const std::string& path, std::string& error);

// The text of an entry's line, as written (tests use it to make variants).
std::string EntryLine(const Entry& entry);
std::string HeaderLine(const Header& header);

}  // namespace Recording
