/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL's events into WindowEvents for
 * a single handler. Open builds the video subsystem, window and context in that order, and Close
 * undoes them in reverse. PollEvents drains SDL's queue and calls the handler synchronously, with
 * positions in drawable pixels measured from the bottom-left. On X11 a watch also tracks whether
 * the display has destroyed the window, which decides whether drawing and teardown may still touch
 * it.
 */
#include "engine/render/window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/backends/x11_watch.h"

namespace engine {

// Owns the raw SDL handles, which Close releases. A null window means not open, and the other
// methods test for that.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::function<void(const WindowEvent&)> handler;
    bool videoInit = false;

    void UpdateScreenSize() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        // The window stands for a phone of its drawable pixels, however
        // many of them a desktop point holds.
        Screen::SetSize(w, h, Screen::PhoneDpi(w, h));
    }
    // Window points to drawable pixels, origin at the bottom-left.
    Vector2 ToPixels(int x, int y) const {
        // On a 400 × 300 point window with 800 × 600 drawable pixels, a click at (100, 50) scales
        // by 2 and flips to (200, 500). The checks on ww and wh avoid dividing by zero.
        int w = 0, h = 0, ww = 1, wh = 1;
        SDL_GL_GetDrawableSize(window, &w, &h);
        SDL_GetWindowSize(window, &ww, &wh);
        float sx = ww > 0 ? static_cast<float>(w) / ww : 1.0f;
        float sy = wh > 0 ? static_cast<float>(h) / wh : 1.0f;
        return {x * sx, h - y * sy};
    }
    void Send(const WindowEvent& e) {
        if (handler) handler(e);
    }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() {
    Close();
}

// Calling this on an open window succeeds at once and ignores the new title and size. Each failure
// after the video subsystem starts goes through Close, so a later call begins from nothing.
bool Window::Open(const std::string& title, int width, int height) {
    if (impl_->window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning(std::string("render: no video device: ") + SDL_GetError());
        return false;
    }
    // Set before the driver check, so that Close on the failure paths below balances the
    // SDL_InitSubSystem call.
    impl_->videoInit = true;
    // SDL's own off-screen and dummy drivers show nothing; the engine's
    // off-screen backend does that job better.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if (name == "offscreen" || name == "dummy" || name == "evdev") {
        Log::Warning("render: no display (SDL video driver " + name + ")");
        Close();
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // drawing happens off-screen, then is copied
    impl_->window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) {
        Log::Warning(std::string("render: could not open a window: ") + SDL_GetError());
        Close();
        return false;
    }
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        Log::Warning(std::string("render: no OpenGL 3.3 context: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    SDL_SysWMinfo wm;
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in first and fails without it.
    SDL_VERSION(&wm.version);
    if (name == "x11" && SDL_GetWindowWMInfo(impl_->window, &wm) && wm.subsystem == SDL_SYSWM_X11) {
        Impl* impl = impl_.get();
        // SDL reads the display's events and would drop the one saying the
        // window was destroyed: it is passed on to the watch.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        // The callback keeps the bare Impl pointer, so it may run only while this Window's Impl
        // exists. Send looks up the handler at call time, so one set after Open still receives
        // DisplayLost.
        X11Watch::Install(wm.info.x11.display, wm.info.x11.window, [impl] {
            WindowEvent lost;
            lost.type = WindowEventType::DisplayLost;
            impl->Send(lost);
        });
    }
    // The swap interval applies to the current context, so this has to come after
    // SDL_GL_MakeCurrent.
    SetVsync(true);
    impl_->UpdateScreenSize();
    return true;
}

void Window::Close() {
    // Tearing down a window that is gone fails in Xlib, whose default
    // handler (back in place while SDL shuts down) ends the process: what
    // the display destroyed needs no freeing.
    if (X11Watch::WindowGone()) {
        impl_->context = nullptr;
        impl_->window = nullptr;
        impl_->videoInit = false;
        return;
    }
    // The context goes before the window it was made for. Clearing the handles and the flag makes
    // a repeated call, such as the destructor's after an explicit Close, release nothing twice.
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    impl_->context = nullptr;
    impl_->window = nullptr;
    if (impl_->videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    impl_->videoInit = false;
}

bool Window::isOpen() const {
    return impl_->window != nullptr;
}
// Stricter than isOpen(): once the display has destroyed the window, the handle stays non-null
// until Close, but swapping must stop.
bool Window::drawable() const {
    return impl_->window && !X11Watch::WindowGone();
}
void Window::Swap() {
    if (drawable()) SDL_GL_SwapWindow(impl_->window);
}
void Window::SetVsync(bool on) {
    if (impl_->context) SDL_GL_SetSwapInterval(on ? 1 : 0);
}
void Window::SetTitle(const std::string& title) {
    if (impl_->window) SDL_SetWindowTitle(impl_->window, title.c_str());
}
// Counts drawable pixels, not window points, so on a high-DPI display it can exceed the width
// given to Open. It is 0 while closed.
int Window::width() const {
    int w = 0, h = 0;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}
int Window::height() const {
    int w = 0, h = 0;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

// Replaces the previous handler; with an empty one, Send drops events.
void Window::SetEventHandler(std::function<void(const WindowEvent&)> handler) {
    impl_->handler = std::move(handler);
}

void* Window::GetProcAddress(const char* name) const {
    return SDL_GL_GetProcAddress(name);
}

void Window::SetTextInput(bool on) {
    // Calls that would not change the state return here, so asking for the same mode repeatedly
    // does not restart text input.
    if (on == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void Window::PollEvents() {
    if (!impl_->window) return;
    // A window destroyed by the display is reported as Quit, so the handler sees the same event as
    // for an ordinary close request.
    if (X11Watch::TakeWindowLost()) {
        WindowEvent gone;
        gone.type = WindowEventType::Quit;
        impl_->Send(gone);
    }
    SDL_Event e;
    // Inside the switch, break leads to the Send at the bottom, while continue goes on to the next
    // SDL event and sends nothing.
    while (SDL_PollEvent(&e)) {
        WindowEvent out;
        switch (e.type) {
            case SDL_QUIT:
                out.type = WindowEventType::Quit;
                break;
            case SDL_SYSWMEVENT:
                // The subsystem is checked first because it tells which member of the message
                // union is valid.
                if (e.syswm.msg->subsystem == SDL_SYSWM_X11)
                    X11Watch::See(&e.syswm.msg->msg.x11.event);
                continue;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Screen is updated before the event goes out, so a handler that reads it
                        // during Resized finds the new size.
                        impl_->UpdateScreenSize();
                        out.type = WindowEventType::Resized;
                        out.width = width();
                        out.height = height();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        out.type = WindowEventType::FocusGained;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        out.type = WindowEventType::FocusLost;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        out.type = WindowEventType::Minimized;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        out.type = WindowEventType::Restored;
                        break;
                    default:
                        continue;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events; skip the mouse copies SDL makes of them.
                if (e.button.which == SDL_TOUCH_MOUSEID) continue;
                out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::PointerDown
                                                         : WindowEventType::PointerUp;
                out.position = impl_->ToPixels(e.button.x, e.button.y);
                // SDL's own numbering is passed through: 1 is left, 2 middle, 3 right.
                out.button = e.button.button;
                break;
            case SDL_MOUSEMOTION:
                // Without this, dragging a finger would report each move twice, once as touch and
                // once as mouse.
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                out.type = WindowEventType::PointerMove;
                out.position = impl_->ToPixels(e.motion.x, e.motion.y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                out.type = e.type == SDL_FINGERDOWN ? WindowEventType::PointerDown
                           : e.type == SDL_FINGERUP ? WindowEventType::PointerUp
                                                    : WindowEventType::PointerMove;
                out.touch = true;
                // SDL gives finger positions as 0..1 of the window from the top-left, so ToPixels
                // does not fit here. At 800 × 600 pixels, (0.25, 0.25) becomes (200, 450).
                out.position = {e.tfinger.x * width(), (1.0f - e.tfinger.y) * height()};
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                out.type =
                    e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
                // This is the layout-dependent key code, not the physical scancode. SDL repeats
                // SDL_KEYDOWN while a key is held, and the repeats are passed on as further
                // KeyDown events.
                out.key = e.key.keysym.sym;
                out.namedKey =
                    e.key.keysym.sym == SDLK_BACKSPACE ? NamedKey::Backspace
                    : e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER
                        ? NamedKey::Enter
                    : e.key.keysym.sym == SDLK_ESCAPE ? NamedKey::Escape
                                                      : NamedKey::Other;
                break;
            case SDL_TEXTINPUT:
                out.type = WindowEventType::TextInput;
                // SDL delivers typed text as UTF-8, so one character may take several bytes.
                out.text = e.text.text;
                break;
            default:
                continue;
        }
        impl_->Send(out);
    }
}

}  // namespace engine
