#pragma once
// The desktop window (SDL2): resizable, high-DPI aware, with vsync. Sizes
// and positions are drawable pixels; positions have their origin at the
// bottom-left. Whoever polls events (the app) receives them through the
// handler; the window keeps the screen size up to date itself.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace engine {

enum class WindowEventType {
    Quit,
    // The display is gone for good; the handler's last chance to save, as
    // the process ends when it returns.
    DisplayLost,
    Resized,
    FocusGained,
    FocusLost,
    Minimized,
    Restored,
    PointerDown,
    PointerUp,
    PointerMove,
    KeyDown,
    KeyUp,
    TextInput,
};

// Keys the engine itself reacts to; every other key is Other.
enum class NamedKey { Other, Backspace, Enter, Escape };

struct WindowEvent {
    WindowEventType type = WindowEventType::Quit;
    Vector2 position;  // pointer events: pixels from the bottom-left
    int button = 0;    // 1 left, 2 middle, 3 right; 0 for touches
    bool touch = false;
    int width = 0, height = 0;  // Resized: the new drawable size
    int key = 0;                // key events: the SDL key code
    NamedKey namedKey = NamedKey::Other;
    std::string text;  // TextInput: the typed characters, UTF-8
};

class Window {
  public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens a window with an OpenGL 3.3 core context current on this thread.
    bool Open(const std::string& title, int width, int height);
    void Close();
    bool isOpen() const;
    // Open and not destroyed from outside: frames may be shown in it.
    bool drawable() const;
    void Swap();
    void SetVsync(bool on);
    void SetTitle(const std::string& title);
    // Typed characters arrive as TextInput events while this is on.
    void SetTextInput(bool on);
    int width() const;  // drawable pixels
    int height() const;

    void SetEventHandler(std::function<void(const WindowEvent&)> handler);
    // Reads pending events, forwarding each to the handler.
    void PollEvents();

    // Engine use: the GL function loader of the open context.
    void* GetProcAddress(const char* name) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
