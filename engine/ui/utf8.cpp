/*
 * Decodes, counts, cuts and encodes UTF-8 text. Length and Prefix step with Next, so they agree
 * with it on what counts as one character, malformed bytes included. The views returned by Prefix
 * and DropLast point into the caller's text and own nothing.
 */
#include "engine/ui/utf8.h"

namespace engine::utf8 {

// Needs i < s.size(), and moves i by at least one byte, so loops over it end.
uint32_t Next(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b = byte(i);
    int extra = b < 0x80           ? 0
                : (b >> 5) == 0x6  ? 1
                : (b >> 4) == 0xE  ? 2
                : (b >> 3) == 0x1E ? 3
                                   : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return b < 0x80 ? b : 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits. E2 82 AC has extra = 2 and mask 0x0F: 0x2, then
    // 0x82, then 0x20AC.
    uint32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        uint8_t c = byte(i + k);
        if ((c >> 6) != 0x2) {
            // Stops at the byte that broke the sequence, so that byte is read afresh next time.
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += extra + 1;
    return cp;
}

size_t Length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n)
        Next(s, i);
    return n;
}

std::string_view Prefix(std::string_view s, size_t count) {
    size_t i = 0;
    for (size_t n = 0; n < count && i < s.size(); ++n)
        Next(s, i);
    return s.substr(0, i);
}

std::string_view DropLast(std::string_view s) {
    size_t end = s.size();
    while (end > 0) {
        --end;
        // Steps back over continuation bytes (10xxxxxx) to the lead byte.
        if ((static_cast<uint8_t>(s[end]) & 0xC0) != 0x80) break;
    }
    return s.substr(0, end);
}

void Append(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine::utf8
