/*
 * Cuts a stored text into pieces at a separator and reads counts out of such pieces. Pieces is
 * Split with the empty results dropped. An Ignored object gathers rejected pieces through Add and
 * writes its single warning when it goes out of scope, so its lifetime should span the whole load
 * of one key.
 */
#include "game/meta/stored_list.h"

#include <charconv>

#include "engine/core/log.h"

namespace StoredList {

// "A,B," gives "A", "B" and "", and an empty text gives one empty piece, so the result always
// holds at least one.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<std::string> Pieces(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (std::string& piece : Split(text, separator))
        if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

std::optional<int> ParseCount(std::string_view piece) {
    // from_chars accepts a leading '-', so without this test "-0" would pass as 0.
    if (piece.empty() || piece.front() == '-' || piece.front() == '+') return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The end check refuses "3x", where parsing stops after the 3; a number too large for int
    // arrives as an error.
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

void Ignored::Add(std::string_view piece, std::string_view why) {
    // Appended piece by piece: GCC 12 misreads the concatenation as overlapping copies.
    std::string note = "'";
    note.append(piece).append("' (").append(why).append(")");
    notes_.push_back(std::move(note));
}

Ignored::~Ignored() {
    if (notes_.empty()) return;
    std::string line = "stored \"" + key_ + "\": ignored ";
    for (size_t i = 0; i < notes_.size(); ++i)
        line += (i ? ", " : "") + notes_[i];
    engine::Log::Warning(line);
}

}  // namespace StoredList
