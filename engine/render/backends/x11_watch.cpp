#include "engine/render/backends/x11_watch.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace engine::X11Watch {

namespace {
struct WatchState {
    std::function<void()> onConnectionLost;
    Display* display = nullptr;
    Window window = 0;
    bool windowLost = false;
    bool gone = false;
    bool reported = false;
};
WatchState& S() {
    static WatchState s;
    return s;
}

// A failed request (BadWindow, BadDrawable...): the window is gone. The
// game winds down on its own next frame; later failures while it does so
// are expected and quiet.
int OnError(Display* display, XErrorEvent* error) {
    WatchState& s = S();
    if (!s.reported) {
        char text[128] = {};
        XGetErrorText(display, error->error_code, text, sizeof text);
        Log::Warning(std::string("render: the window is gone (") + text + "); quitting");
        s.reported = true;
    }
    s.windowLost = true;
    s.gone = true;
    return 0;
}

// Xlib cannot go on after this: save what can be saved, then end.
int OnConnectionLost(Display*) {
    Log::Warning("render: the display closed the connection; saving and quitting");
    if (auto last = S().onConnectionLost) last();
    std::fflush(nullptr);
    std::_Exit(0);
}
}  // namespace

void Install(void* display, unsigned long window, std::function<void()> onConnectionLost) {
    S().onConnectionLost = std::move(onConnectionLost);
    S().display = static_cast<Display*>(display);
    S().window = window;
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnConnectionLost);
}

bool TakeWindowLost() {
    WatchState& s = S();
    bool lost = s.windowLost;
    s.windowLost = false;
    return lost;
}

namespace {
void Destroyed() {
    WatchState& s = S();
    if (s.gone) return;
    Log::Warning("render: the window was destroyed; quitting");
    s.gone = true;
    s.windowLost = true;
    s.reported = true;
}
}  // namespace

bool WindowGone() {
    WatchState& s = S();
    if (s.gone || !s.display) return s.gone;
    // A round trip first, so that a destruction the display did before now
    // is among the events read.
    XSync(s.display, False);
    XEvent destroyed;
    if (XCheckTypedWindowEvent(s.display, s.window, DestroyNotify, &destroyed)) Destroyed();
    return s.gone;
}

void See(const void* xevent) {
    const XEvent& e = *static_cast<const XEvent*>(xevent);
    if (e.type == DestroyNotify && e.xdestroywindow.window == S().window) Destroyed();
}

}  // namespace engine::X11Watch
