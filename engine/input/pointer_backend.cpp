/*
 * Turns mouse and touch events into one pointer. The Handle methods filter events as they arrive
 * and put them in queue_, and Poll feeds them to InputFeed in the same order once a frame.
 * mouseHeld_ and touchHeld_ are never both true: whichever presses first owns the pointer until it
 * is released or cancelled.
 */
#include "engine/input/pointer_backend.h"

#include <SDL.h>

#include "engine/core/screen.h"
#include "engine/input/input.h"

namespace engine {

// Window y runs down and screen y runs up: on a screen 960 pixels high, y 100 becomes 860.
Vector2 PointerBackend::FromWindow(float x, float y) const {
    return {x, float(Screen::height()) - y};
}

void PointerBackend::Queue(Kind kind, Vector2 position) {
    last_ = position;
    queue_.push_back({kind, position});
}

void PointerBackend::HandleMouseButton(MouseButton button, bool pressed, float x, float y) {
    if (button != MouseButton::Left || touchHeld_) return;
    // A repeated press or release changes nothing, and neither does a release whose press was
    // ignored.
    if (pressed == mouseHeld_) return;
    mouseHeld_ = pressed;
    Queue(pressed ? Kind::Press : Kind::Release, FromWindow(x, y));
}

void PointerBackend::HandleMouseMotion(float x, float y) {
    if (touchHeld_) return;
    Queue(Kind::Move, FromWindow(x, y));
}

void PointerBackend::HandleTouch(TouchPhase phase, int64_t finger, float x, float y) {
    // Touch positions are fractions of the window from the top-left: 0.25, 0.25 on 540 by 960
    // gives 135, 720.
    Vector2 p{x * float(Screen::width()), (1.0f - y) * float(Screen::height())};
    switch (phase) {
        case TouchPhase::Down:
            if (touchHeld_ || mouseHeld_) return;
            touchHeld_ = true;
            finger_ = finger;
            Queue(Kind::Press, p);
            return;
        case TouchPhase::Move:
            if (touchHeld_ && finger == finger_) Queue(Kind::Move, p);
            return;
        case TouchPhase::Up:
            // Other fingers, and a finger whose press was cancelled, have no release to report.
            if (!touchHeld_ || finger != finger_) return;
            touchHeld_ = false;
            Queue(Kind::Release, p);
            return;
    }
}

// Ends a hold at the last queued position, so a press is not left held when focus goes. The real
// release that may follow finds no hold and is dropped.
void PointerBackend::HandleCancel() {
    if (!mouseHeld_ && !touchHeld_) return;
    mouseHeld_ = touchHeld_ = false;
    Queue(Kind::Release, last_);
}

bool PointerBackend::HandleSdlEvent(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    auto button = [](Uint8 b) {
        switch (b) {
            case SDL_BUTTON_LEFT:
                return MouseButton::Left;
            case SDL_BUTTON_MIDDLE:
                return MouseButton::Middle;
            case SDL_BUTTON_RIGHT:
                return MouseButton::Right;
            default:
                return MouseButton::Other;
        }
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report touches as mouse events; they are swallowed here because the
            // finger events already feed the pointer.
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            HandleMouseButton(button(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                              float(e.button.x), float(e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            HandleMouseMotion(float(e.motion.x), float(e.motion.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Down
                               : e.type == SDL_FINGERUP ? TouchPhase::Up
                                                        : TouchPhase::Move;
            HandleTouch(phase, int64_t(e.tfinger.fingerId), e.tfinger.x, e.tfinger.y);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) HandleCancel();
            return false;
        default:
            return false;
    }
}

void PointerBackend::Poll() {
    for (const Pending& p : queue_) {
        switch (p.kind) {
            case Kind::Press:
                InputFeed::Press(p.position);
                break;
            case Kind::Move:
                InputFeed::Move(p.position);
                break;
            case Kind::Release:
                InputFeed::Release(p.position);
                break;
        }
    }
    queue_.clear();
}

}  // namespace engine
