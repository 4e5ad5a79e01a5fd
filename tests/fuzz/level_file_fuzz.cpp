// The level reader, on any text a designer could save as a level file.

#include <string>
#include <vector>

#include "game/track/level_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> problems;
    auto level = LevelFile::Parse(fuzz::Text(data, size), "level.json", problems);
    if (level) {
        // What the builder walks: every section's points, joints included.
        for (const auto& points : level->SectionPoints())
            if (points.empty()) __builtin_trap();
    }
    return 0;
}
