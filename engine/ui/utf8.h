#pragma once
// Just enough UTF-8 for text widgets: walking code points and counting them.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Reads the code point at `i` and moves `i` past it; malformed bytes read as U+FFFD.
uint32_t Next(std::string_view s, size_t& i);
size_t Length(std::string_view s);
// The first `count` code points of `s`.
std::string_view Prefix(std::string_view s, size_t count);
// `s` without its last code point.
std::string_view DropLast(std::string_view s);
void Append(std::string& out, uint32_t codepoint);

}  // namespace engine::utf8
