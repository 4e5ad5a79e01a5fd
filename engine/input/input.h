#pragma once
// The primary pointer: the first touch, or the left mouse button on a
// desktop. Positions are screen pixels with the origin at the bottom-left.
// A backend (SDL events, or a scripted timeline) feeds it once a frame in the
// input phase; everyone else only reads it.

#include <functional>

#include "engine/core/math.h"

namespace engine {

class Input {
  public:
    // Pressed this frame.
    static bool GetPointerDown();
    // Held this frame (also true on the frame of the press).
    static bool GetPointer();
    // Released this frame.
    static bool GetPointerUp();
    static Vector2 pointerPosition();
    static bool pointerPresent();  // a mouse is there or a finger is down
};

// The backend side: what the pointer did since the last frame.
class InputFeed {
  public:
    static void BeginFrame();  // clears this-frame flags
    static void Press(Vector2 position);
    static void Move(Vector2 position);
    static void Release(Vector2 position);
    // Hides this frame's pointer from everyone who reads it later in the
    // frame (a full-screen overlay that takes the touch): no press, no hold,
    // no release. A finger still down stays unseen until it is lifted and
    // pressed again.
    static void Consume();
    static void Reset();

    // Told of every press, move and release fed, whichever backend feeds
    // them, so a run's pointer can be recorded. An empty function stops it.
    enum class Event { Press, Move, Release };
    static void SetObserver(std::function<void(Event, Vector2)> observer);
};

}  // namespace engine
