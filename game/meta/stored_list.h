#pragma once
// Reading the meta game's stored lists ("A,B,C," or "name&3,") entry by entry.
// A stored value is outside input: a piece that is not what it should be is
// left out and noted, and the notes of one key are logged in one line, so the
// rest of the list still loads and a broken store never stops the game.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace StoredList {

// The pieces between separators; the empty piece after a trailing separator
// is kept, so callers decide what an empty piece means.
std::vector<std::string> Split(std::string_view text, char separator);
// The pieces that are not empty, for lists where an empty piece means nothing.
std::vector<std::string> Pieces(std::string_view text, char separator);
// A whole decimal number of at least 0 that fits an int, or nothing.
std::optional<int> ParseCount(std::string_view piece);

// Collects what a load left out of one stored key and logs it once.
class Ignored {
  public:
    explicit Ignored(std::string key) : key_(std::move(key)) {}
    ~Ignored();
    Ignored(const Ignored&) = delete;
    Ignored& operator=(const Ignored&) = delete;

    void Add(std::string_view piece, std::string_view why);
    bool empty() const { return notes_.empty(); }

  private:
    std::string key_;
    std::vector<std::string> notes_;
};

}  // namespace StoredList
