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
}  // namespace

bool Input::GetPointerDown() {
    return S().down;
}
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
}

void InputFeed::Move(Vector2 position) {
    S().position = position;
    S().present = true;
}

void InputFeed::Release(Vector2 position) {
    auto& s = S();
    s.up = true;
    s.held = false;
    s.position = position;
}

void InputFeed::Consume() {
    auto& s = S();
    s.down = s.up = s.held = false;
}

void InputFeed::Reset() {
    S() = {};
}

}  // namespace engine
