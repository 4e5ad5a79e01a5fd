// Stored time stamps ("RateUs_TimeStamp", the counters' stamps, offline
// earnings): a plain decimal number of seconds, or nothing.

#include <cmath>
#include <string>

#include "game/track/extensions.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    float passed = HC::Core::Utilities::SecondsPassedFromTimestamp(fuzz::Text(data, size));
    if (std::isnan(passed)) __builtin_trap();
    return 0;
}
