/*
 * Holds the pointer in one shared state that InputFeed writes and Input reads. BeginFrame must
 * come before the frame's feeding, since it clears the press and release flags, while held lasts
 * until Release, Consume or Reset. Press, Move and Release tell the observer after the state is
 * updated.
 */
#include "engine/input/input.h"

namespace engine {

namespace {
struct PointerState {
    bool down = false, held = false, up = false, present = false;
    Vector2 position;
};
PointerState& S() {
    static PointerState s;
    return s;
}
std::function<void(InputFeed::Event, Vector2)>& Observer() {
    static std::function<void(InputFeed::Event, Vector2)> observer;
    return observer;
}
void Tell(InputFeed::Event event, Vector2 position) {
    if (const auto& observer = Observer()) observer(event, position);
}
}  // namespace

bool Input::GetPointerDown() {
    return S().down;
}
// down is checked as well because a tap pressed and released within one frame has already cleared
// held.
bool Input::GetPointer() {
    return S().held || S().down;
}
bool Input::GetPointerUp() {
    return S().up;
}
Vector2 Input::pointerPosition() {
    return S().position;
}
bool Input::pointerPresent() {
    return S().present;
}

void InputFeed::BeginFrame() {
    S().down = false;
    S().up = false;
}

void InputFeed::Press(Vector2 position) {
    auto& s = S();
    s.down = true;
    s.held = true;
    s.present = true;
    s.position = position;
    Tell(Event::Press, position);
}

void InputFeed::Move(Vector2 position) {
    S().position = position;
    S().present = true;
    Tell(Event::Move, position);
}

void InputFeed::Release(Vector2 position) {
    auto& s = S();
    s.up = true;
    s.held = false;
    s.position = position;
    Tell(Event::Release, position);
}

void InputFeed::SetObserver(std::function<void(Event, Vector2)> observer) {
    Observer() = std::move(observer);
}

void InputFeed::Consume() {
    auto& s = S();
    s.down = s.up = s.held = false;
}

// The observer is kept outside this state and stays set.
void InputFeed::Reset() {
    S() = {};
}

}  // namespace engine
