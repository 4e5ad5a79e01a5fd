#pragma once
// Watches the X display under an SDL window, so that however the window
// goes the process ends cleanly instead of being killed by Xlib's default
// handlers: a window destroyed from outside (its requests then fail) reads
// as a close request, and a connection the display breaks (a window
// manager's kill) runs a last handler and ends the process.

#include <functional>

namespace engine::X11Watch {

// Installs the handlers over SDL's for `window` (an X Window) on `display`
// (a Display*); `onConnectionLost` runs (on the main thread, inside the
// failing call) before the process ends with status 0.
void Install(void* display, unsigned long window, std::function<void()> onConnectionLost);
// Whether a request on the window failed since the last call.
bool TakeWindowLost();
// Whether the window was destroyed or a request on it ever failed: nothing
// may be drawn into it any more (the GL driver crashes on a window that is
// gone). Looks for the display's word that it was destroyed each call, so
// that the frame about to be shown learns it before drawing.
bool WindowGone();
// Shows the watch an event of the display (an XEvent*) that SDL read.
void See(const void* xevent);

}  // namespace engine::X11Watch
