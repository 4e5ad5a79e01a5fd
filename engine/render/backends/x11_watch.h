#pragma once
// Watches the X display under an SDL window, so that however the window
// goes the process ends cleanly instead of being killed by Xlib's default
// handlers: a window destroyed from outside (its requests then fail) reads
// as a close request, and a connection the display breaks (a window
// manager's kill) runs a last handler and ends the process.

#include <functional>

namespace engine::X11Watch {

// Installs the handlers over SDL's; `onConnectionLost` runs (on the main
// thread, inside the failing call) before the process ends with status 0.
void Install(std::function<void()> onConnectionLost);
// Whether a request on the window failed since the last call.
bool TakeWindowLost();

}  // namespace engine::X11Watch
