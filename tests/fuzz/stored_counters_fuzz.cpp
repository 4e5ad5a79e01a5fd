// The running timers the counters screen stores under "UICounters", as a
// player could edit them in the preference store.

#include <cmath>

#include "game/ui/ui_counter_manager.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const auto& timer : UICounterManager::ParseSaved(fuzz::Text(data, size)))
        if (!std::isfinite(timer.timeEstimated)) __builtin_trap();
    return 0;
}
