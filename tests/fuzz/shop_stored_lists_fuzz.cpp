// The shop's stored lists, read piece by piece as the shop reads them: owned
// items ("A,B,"), the price steps of each page ("1,3,") and the rewarded
// videos watched per item ("name&3,"). The input is one stored text.

#include <optional>
#include <string>

#include "game/meta/stored_list.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::Text(data, size);
    StoredList::Ignored ignored("fuzz");
    size_t joined = 0;
    for (const std::string& piece : StoredList::Split(text, ',')) {
        joined += piece.size() + 1;
        if (std::optional<int> step = StoredList::ParseCount(piece)) {
            if (*step < 0) __builtin_trap();
        } else {
            ignored.Add(piece, "not a price step");
        }
        size_t amp = piece.find('&');
        if (amp != std::string::npos) {
            std::optional<int> count =
                StoredList::ParseCount(std::string_view(piece).substr(amp + 1));
            if (count && *count < 0) __builtin_trap();
        }
    }
    // The pieces and their separators are the whole text.
    if (joined != text.size() + 1) __builtin_trap();
    return 0;
}
