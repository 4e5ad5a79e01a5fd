#pragma once
// The desktop and phone pointer: mouse buttons and touches as they come from
// the window's event loop, turned into the primary pointer. The first finger
// down is the pointer until it lifts; other fingers are ignored. Mouse events
// that the system makes up from touches are ignored too, so a tap counts once.
//
// The event loop may pass events at any moment; they are queued and fed in
// the next input phase, after the pointer's this-frame flags are cleared.
// Window coordinates have their origin at the top-left, as windows report
// them; the pointer's pixels have theirs at the bottom-left.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/backend.h"

namespace engine {

class PointerBackend : public InputBackend {
  public:
    enum class MouseButton { Left, Middle, Right, Other };
    enum class TouchPhase { Down, Move, Up };

    // Window pixels, origin top-left.
    void HandleMouseButton(MouseButton button, bool pressed, float x, float y);
    void HandleMouseMotion(float x, float y);
    // Normalised window coordinates 0..1, origin top-left.
    void HandleTouch(TouchPhase phase, int64_t finger, float x, float y);
    // The window lost the pointer (focus lost, left the window while held):
    // a held pointer is released where it was.
    void HandleCancel();

    // An SDL_Event, passed as an untyped pointer so callers need no SDL
    // header here. Returns true when the event was a pointer event.
    bool HandleSdlEvent(const void* sdlEvent);

    void Poll() override;

  private:
    enum class Kind { Press, Move, Release };
    struct Pending {
        Kind kind;
        Vector2 position;  // pointer pixels, origin bottom-left
    };
    Vector2 FromWindow(float x, float y) const;
    void Queue(Kind kind, Vector2 position);

    std::vector<Pending> queue_;
    bool mouseHeld_ = false;
    bool touchHeld_ = false;
    int64_t finger_ = 0;
    Vector2 last_;
};

}  // namespace engine
