// The scripted pointer's reader (--input FILE), on any text.

#include <string>
#include <vector>

#include "engine/input/scripted_pointer.h"
#include "tests/fuzz/fuzz_support.h"

// Equal neighbours pass, because only a step back in time traps.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> errors;
    auto script = engine::ScriptedPointer::Parse(fuzz::Text(data, size), "input.txt", &errors);
    const auto& events = script->events();
    // Written as i + 1 < size() because size() - 1 would wrap to a huge unsigned value on an empty
    // script and read past the end.
    for (size_t i = 0; i + 1 < events.size(); ++i)
        if (events[i].seconds > events[i + 1].seconds) __builtin_trap();
    return 0;
}
