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
    // The density of the phone screen a window or an off-screen target of
    // this many pixels stands for: 160 dpi at 540 pixels across (the default
    // window), growing with its pixels as phones' densities do, so what is
    // sized in points (an advertising banner) takes the same share of the
    // screen at every size.
    static float PhoneDpi(int width, int height);
};

}  // namespace engine
