#pragma once
// What every fuzz target shares: the input as text, and a quiet log (the
// readers report every problem, which would bury the fuzzer's own output).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void QuietLog() {
    engine::Log::SetConsoleLevel(static_cast<engine::LogLevel>(int(engine::LogLevel::Error) + 1));
}

}  // namespace fuzz
