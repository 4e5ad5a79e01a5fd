/*
 * Feeds mouse, touch and SDL events into a pointer backend and reads the outcome through the
 * static Input queries. The handlers only queue events; a runtime tick applies them, so each test
 * follows the order handle, Frame, query. Mouse positions come in pixels and touches as fractions
 * of the screen, both measured from the top, while Input reports pixels from the bottom. The
 * fixture installs a new backend for each test and uninstalls it before the final reset.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/pointer_backend.h"

using namespace engine;
using Button = PointerBackend::MouseButton;
using Phase = PointerBackend::TouchPhase;

namespace {
class PointerBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::ResetForTests();
        // The expected positions below depend on this size: a mouse y of 100 becomes 960 - 100 =
        // 860.
        Screen::SetSize(540, 960);
        pointer = std::make_shared<PointerBackend>();
        InputBackend::Install(pointer);
    }
    void TearDown() override {
        InputBackend::Uninstall();
        Runtime::ResetForTests();
    }
    void Frame() { Runtime::Tick(1.0f / 60.0f); }
    std::shared_ptr<PointerBackend> pointer;
};
}  // namespace

TEST_F(PointerBackendTest, MouseEventsTakeEffectInTheNextFrameWithYFlipped) {
    pointer->HandleMouseButton(Button::Left, true, 10, 100);
    EXPECT_FALSE(Input::GetPointerDown());  // queued until the input phase
    Frame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), Vector2(10, 860));
    pointer->HandleMouseMotion(20, 960);
    Frame();
    // Down lasts for the frame of the press alone, while GetPointer stays true until the release.
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), Vector2(20, 0));
    pointer->HandleMouseButton(Button::Right, false, 0, 0);  // not the pointer
    Frame();
    EXPECT_TRUE(Input::GetPointer());
    pointer->HandleMouseButton(Button::Left, false, 30, 0);
    Frame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    Frame();
    EXPECT_FALSE(Input::GetPointerUp());
}

TEST_F(PointerBackendTest, FirstFingerIsThePointerUntilItLifts) {
    pointer->HandleTouch(Phase::Down, 7, 0.5f, 0.25f);
    pointer->HandleTouch(Phase::Down, 8, 0.9f, 0.9f);  // a second finger
    Frame();
    EXPECT_TRUE(Input::GetPointerDown());
    // x is 0.5 * 540 = 270 and y is (1 - 0.25) * 960 = 720. The second finger, at 0.9, has no
    // influence.
    EXPECT_EQ(Input::pointerPosition(), Vector2(270, 720));
    pointer->HandleTouch(Phase::Move, 8, 0.1f, 0.1f);
    pointer->HandleTouch(Phase::Up, 8, 0.1f, 0.1f);
    pointer->HandleMouseButton(Button::Left, false, 0, 0);  // no mouse while a finger is down
    Frame();
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_EQ(Input::pointerPosition(), Vector2(270, 720));
    // Lifting the tracked finger also moves the pointer to the place of the lift: (1, 1) is the
    // bottom right corner, (540, 0).
    pointer->HandleTouch(Phase::Up, 7, 1.0f, 1.0f);
    Frame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::pointerPosition(), Vector2(540, 0));
}

TEST_F(PointerBackendTest, PressAndReleaseWithinOneFrameBothShow) {
    pointer->HandleMouseButton(Button::Left, true, 5, 5);
    pointer->HandleMouseButton(Button::Left, false, 5, 5);
    Frame();
    EXPECT_TRUE(Input::GetPointerDown());
    // Both edges are reported in one frame, so a quick click is not lost between two ticks.
    EXPECT_TRUE(Input::GetPointerUp());
    Frame();
    EXPECT_FALSE(Input::GetPointerDown() || Input::GetPointerUp() || Input::GetPointer());
}

TEST_F(PointerBackendTest, SdlEventsMapAndTouchMadeMouseEventsAreIgnored) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    EXPECT_TRUE(pointer->HandleSdlEvent(&e));
    SDL_Event fake{};
    fake.type = SDL_MOUSEBUTTONUP;
    // SDL gives this id to mouse events it makes from touches. The event is reported as handled,
    // yet its button-up must not end the finger's press.
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_LEFT;
    EXPECT_TRUE(pointer->HandleSdlEvent(&fake));
    Frame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetPointerUp());

    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Losing the focus releases the pointer at its last position, although the call returns false.
    EXPECT_FALSE(pointer->HandleSdlEvent(&lost));
    Frame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::pointerPosition(), Vector2(270, 480));

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(pointer->HandleSdlEvent(&key));
}
