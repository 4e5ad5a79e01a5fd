#pragma once
// calorie-dash --screen NAME: the screens the game can open at start, so that
// --screenshot can take a picture of them. Each entry opens its screen once
// the game scene is ready to show it; add a screen with a line in the table
// of start_screens.cpp.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace StartScreens {

struct Entry {
    const char* name;
    const char* what;
    // Tries to open the screen; false while the game is not ready for it
    // yet (it is asked again next frame).
    std::function<bool()> open;
};

const std::vector<Entry>& All();
const Entry* Find(std::string_view name);
// "  NAME   what it shows" lines for --help.
std::string Listing();
// Opens the screen as soon as the game scene can show it.
void OpenAtStart(const Entry& entry);

}  // namespace StartScreens
