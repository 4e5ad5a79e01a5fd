#pragma once
// The size of the screen (the window's drawable area, or the off-screen
// target when headless), in pixels. Screen coordinates have their origin at
// the bottom-left corner with y up; viewport coordinates run 0..1 the same way.

namespace engine {

class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    // Set by the window or the off-screen target when its size changes.
    static void SetSize(int width, int height, float dpi = 160.0f);
};

}  // namespace engine
