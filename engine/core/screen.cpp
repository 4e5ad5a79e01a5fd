/*
 * One process-wide record holds size and density; SetSize replaces it whole and the getters read
 * it.
 */
#include "engine/core/screen.h"

#include <algorithm>

namespace engine {

namespace {
struct ScreenState {
    int width = 540;
    int height = 960;
    float dpi = 160.0f;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
float Screen::dpi() {
    return S().dpi;
}
void Screen::SetSize(int width, int height, float dpi) {
    S() = {width, height, dpi};
}

float Screen::PhoneDpi(int width, int height) {
    // The shorter side counts, so 1080 by 1920 gives 320 dpi either way up; the floor of 1 keeps
    // it positive.
    const int across = std::max(1, std::min(width, height));
    return 160.0f * static_cast<float>(across) / 540.0f;
}

}  // namespace engine
