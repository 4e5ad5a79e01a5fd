/*
 * Moves a fake pointer across an 800 by 600 screen and checks which events the touch input raises
 * for it: taps, holds, releases, swipes, drags and joystick deflections. The fixture loads a small
 * scene, finds its UserInput and starts a run; a test then subscribes handlers that count calls or
 * store their arguments. Press, Move and Release change the pointer first and run frames after,
 * since the input reacts while frames run. A handler added after a frame misses that frame, so
 * subscriptions come before the gestures they watch.
 */
#include <memory>
#include <ostream>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/camera/camera_manager.h"
#include "game/core/user.h"
#include "game/core/user_input.h"
#include "game_fixture.h"
#include "manual_pointer.h"

using namespace HC::Core;
using engine::Vector2;
using engine::Vector3;

namespace {

// The size keeps viewport fractions short: 80 pixels across and 60 pixels down are both 0.1. The
// drag and joystick tests depend on this.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
const Vector2 kCentre{400, 300};

struct Drag {
    bool pressed;
    Vector2 delta;
};

// A running hub, the camera rig with a world camera at the origin looking
// along +Z, and the touch input; the pointer is moved by hand in pixels.
class UserInputTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Screen::SetSize(kWidth, kHeight);
        // The event system is reached through static calls, so its state could outlast a test; it
        // is reset here and again in TearDown.
        engine::EventSystem::Reset();
        pointer = ManualPointer::Install();
        engine::SceneManager::Register(
            "Input",
            [](engine::Scene& s) {
                engine::GameObject::CreateIn(s, "User")->AddComponent<User>();
                engine::GameObject* rig = engine::GameObject::CreateIn(s, "Camera Rig");
                rig->AddComponent<CameraManager>();
                rig->SetTag("MainCamera");
                rig->AddComponent<engine::Camera>();
                engine::GameObject::CreateIn(s, "Input")->AddComponent<UserInput>();
            },
            1);
        engine::SceneManager::LoadSceneImmediate(1);
        Frames(1);
        input = engine::SceneManager::GetActiveScene()->FindObjectOfType<UserInput>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // a null input.
        ASSERT_NE(input, nullptr);
        // Without a run the input reports nothing, as the pause test shows, so every test starts
        // from a running game.
        User::instance->RunGame();
    }
    void TearDown() override {
        engine::InputBackend::Uninstall();
        engine::EventSystem::Reset();
        GameFixture::TearDown();
    }

    void Press(Vector2 px, int frames = 1) {
        pointer->Press(px);
        Frames(frames);
    }
    void Move(Vector2 px, int frames = 1) {
        pointer->Move(px);
        Frames(frames);
    }
    void Release(Vector2 px, int frames = 1) {
        pointer->Release(px);
        Frames(frames);
    }
    // Takes two frames, one pressed and one released, so during a run it gives one tap, one hold
    // and one release.
    void TapAt(Vector2 px) {
        Press(px);
        Release(px);
    }
    void ListenToTaps() {
        input->onTap += [this] { ++taps; };
        input->onTapHold += [this] { ++holds; };
        input->onTapRelease += [this] { ++releases; };
    }
    void ListenToDrag() {
        input->onDrag += [this](bool pressed, Vector2 d) { drags.push_back({pressed, d}); };
    }

    std::shared_ptr<ManualPointer> pointer;
    UserInput* input = nullptr;
    int taps = 0, holds = 0, releases = 0;
    std::vector<Drag> drags;
};

TEST_F(UserInputTest, TapHoldAndReleaseFollowThePointer) {
    ListenToTaps();
    Press(kCentre);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(holds, 1) << "the press frame is also a hold";
    // Two more held frames add to the hold of the press frame: 1 + 2 = 3. The release frame below
    // adds none.
    Frames(2);
    EXPECT_EQ(holds, 3);
    Release(kCentre);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(holds, 3);
    Frames(3);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(releases, 1);
}

TEST_F(UserInputTest, NothingIsReportedUnlessTheHubRunsAGame) {
    ListenToTaps();
    ListenToDrag();
    User::instance->PauseGame();
    TapAt(kCentre);
    EXPECT_EQ(taps + holds + releases, 0);
    EXPECT_TRUE(drags.empty());

    User::instance->ResumeGame();
    TapAt(kCentre);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(releases, 1);

    User::instance->RunGame();
    User::instance->Win();
    TapAt(kCentre);
    EXPECT_EQ(taps, 1);
}

TEST_F(UserInputTest, PressOverTheInterfaceStillTapsButHitsNoObject) {
    ListenToTaps();
    ListenToDrag();
    int objectTaps = 0;
    input->onTapPosition += [&](Vector3) { ++objectTaps; };
    engine::GameObject* box = engine::GameObject::Create("Box");
    box->transform().SetPosition({0, 0, 10});
    box->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 1});

    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* button = engine::GameObject::Create("Button", &canvas->transform());
    button->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 200});
    button->AddComponent<engine::Image>();
    Frames(1);
    ASSERT_TRUE(engine::EventSystem::IsPointerOverUI(kCentre));

    Press(kCentre);
    Release(kCentre);
    EXPECT_EQ(objectTaps, 0);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(drags.empty());

    // With the canvas and its button gone the same tap reaches the box, so the zero above came
    // from the interface and not from a bad box position.
    engine::DestroyImmediate(canvas);
    Frames(1);
    TapAt(kCentre);
    EXPECT_EQ(objectTaps, 1);
}

TEST_F(UserInputTest, TapOnObjectCastsARayOrASphereAgainstTheMask) {
    std::vector<Vector3> points;
    input->onTapPosition += [&](Vector3 p) { points.push_back(p); };
    engine::GameObject* box = engine::GameObject::Create("Box");
    // The box spans x from 2.5 to 3.5 while the centre ray stays at x = 0, so the ray misses by
    // 2.5 units and a sphere of radius 3 still touches.
    box->transform().SetPosition({3, 0, 20});
    box->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    Frames(1);

    TapAt(kCentre);  // the ray through the centre passes beside the box
    EXPECT_TRUE(points.empty());

    input->TapAutoTargetRadius = 3.0f;
    TapAt(kCentre);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_GT(points[0].z, 15.0f);

    input->inputLayerMask = 0;
    TapAt(kCentre);
    EXPECT_EQ(points.size(), 1u) << "layers outside the mask are not hit";

    input->inputLayerMask = ~0u;
    input->TapAutoTargetRadius = 0.0f;
    // Projects the box's centre to pixels so that a plain ray can hit it. The near face lies at z
    // = 20 - 0.5 = 19.5.
    Vector3 screen = engine::Camera::main()->WorldToScreenPoint({3, 0, 20});
    TapAt({screen.x, screen.y});
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[1].z, 19.5f, 0.05f) << "the ray hits the near face";
}

struct SwipeCase {
    const char* name;
    float dx, dy;
    // Counts the frames from the press frame to the release frame, so 3 is 0.75 s and 4 is a full
    // second.
    int holdFrames;  // at 0.25 s a frame
    // One entry per swipe, true for right and false for left; an empty list means that no swipe
    // may be raised.
    std::vector<bool> expected;
};

void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << c.name;
}

class SwipeTest : public UserInputTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, RaisesOnlyFastWideHorizontalMoves) {
    const SwipeCase& c = GetParam();
    std::vector<bool> swipes;
    input->onSwipe += [&](bool right) { swipes.push_back(right); };
    pointer->Press(kCentre);
    Frames(1, 0.25f);
    pointer->Move({kCentre.x + c.dx, kCentre.y + c.dy});
    // With holdFrames at 1 this runs no frame, so the move and the release fall into the same
    // frame.
    Frames(c.holdFrames - 1, 0.25f);
    pointer->Release({kCentre.x + c.dx, kCentre.y + c.dy});
    Frames(1, 0.25f);
    EXPECT_EQ(swipes, c.expected);
}

// Both limits are exclusive: 200 pixels raise nothing and 201 do, 0.75 s is fast enough and 1 s is
// not. Case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Limits, SwipeTest,
                         ::testing::Values(SwipeCase{"exactly200Right", 200, 0, 1, {}},
                                           SwipeCase{"exactly200Left", -200, 0, 1, {}},
                                           SwipeCase{"right201", 201, 0, 1, {true}},
                                           SwipeCase{"left201", -201, 0, 1, {false}},
                                           SwipeCase{"justUnderOneSecond", 350, 0, 3, {true}},
                                           SwipeCase{"oneSecond", 350, 0, 4, {}},
                                           SwipeCase{"slow", -350, 0, 8, {}},
                                           SwipeCase{"vertical", 0, 280, 1, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserInputTest, DoubleFirstActivateArmsOnTheFirstReleaseOnly) {
    input->doubleFirstActivate = true;
    ListenToTaps();
    ListenToDrag();
    Press(kCentre);
    Release(kCentre);
    EXPECT_TRUE(input->activateInput);
    EXPECT_EQ(taps + holds + releases, 0) << "the arming frame reports nothing";
    EXPECT_TRUE(drags.empty());

    // An armed input raises a drag on an idle frame too, with the pointer up, which accounts for
    // the single entry.
    Frames(1);
    EXPECT_EQ(drags.size(), 1u);
    TapAt(kCentre);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(releases, 1);
}

TEST_F(UserInputTest, DragReportsViewportDeltasClampedPerFrame) {
    ListenToDrag();
    Press(kCentre);
    Move({kCentre.x + 80, kCentre.y});
    Move({kCentre.x + 80, kCentre.y - 60});
    // Lowered only now, so the two moves before it pass their full 0.1. The next move is -80
    // pixels, or -0.1, and is cut to 0.05 with its direction kept.
    input->DragMaximumMagnitude = 0.05f;
    Move({kCentre.x, kCentre.y - 60});
    Release({kCentre.x, kCentre.y - 60}, 2);

    ASSERT_EQ(drags.size(), 6u);
    EXPECT_TRUE(drags[0].pressed);
    EXPECT_EQ(drags[0].delta, Vector2::zero()) << "the press frame has no movement yet";
    EXPECT_NEAR(drags[1].delta.x, 0.1f, 1e-5f);  // 80 of 800 pixels
    EXPECT_NEAR(drags[1].delta.y, 0.0f, 1e-5f);
    EXPECT_NEAR(drags[2].delta.y, -0.1f, 1e-5f);  // 60 of 600 pixels
    EXPECT_NEAR(drags[3].delta.magnitude(), 0.05f, 1e-5f);
    EXPECT_LT(drags[3].delta.x, 0.0f);
    for (int i : {4, 5}) {
        EXPECT_FALSE(drags[i].pressed);
        EXPECT_EQ(drags[i].delta, Vector2::zero());
    }
}

TEST_F(UserInputTest, LockStopsTheDragButNotTheJoystick) {
    ListenToDrag();
    int joystickFrames = 0;
    input->onJoystick += [&](bool, Vector2) { ++joystickFrames; };
    input->lockControl = true;
    Press(kCentre);
    Move({kCentre.x + 100, kCentre.y});
    Release({kCentre.x + 100, kCentre.y});
    Frames(2);
    EXPECT_TRUE(drags.empty()) << "not even the released drag";
    // Press, move, release and two idle frames make five; the joystick is reported with the
    // pointer up as well.
    EXPECT_EQ(joystickFrames, 5);

    input->lockControl = false;
    Frames(1);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_FALSE(drags[0].pressed);
}

TEST_F(UserInputTest, JoystickDeflectsFromThePressPointUpToLengthOne) {
    std::vector<Drag> sticks;
    input->onJoystick += [&](bool pressed, Vector2 v) { sticks.push_back({pressed, v}); };
    input->joystickSens = 0.25f;
    Press(kCentre);
    Move({kCentre.x + 80, kCentre.y});   // 0.1 viewport / 0.25
    Move({kCentre.x + 400, kCentre.y});  // 0.5 / 0.25, clamped
    Move({kCentre.x + 80, kCentre.y});   // relative to the press, not the last frame
    Release({kCentre.x + 80, kCentre.y});
    ASSERT_EQ(sticks.size(), 5u);
    EXPECT_EQ(sticks[0].delta, Vector2::zero());
    EXPECT_NEAR(sticks[1].delta.x, 0.4f, 1e-5f);
    EXPECT_NEAR(sticks[2].delta.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(sticks[3].delta.x, 0.4f, 1e-5f);
    EXPECT_FALSE(sticks[4].pressed);
    EXPECT_EQ(sticks[4].delta, Vector2::zero());
}

TEST_F(UserInputTest, DampedJoystickEasesInAndSettlesToExactZero) {
    std::vector<Drag> sticks;
    input->onJoystick += [&](bool pressed, Vector2 v) { sticks.push_back({pressed, v}); };
    input->joystickSens = 0.5f;
    input->joystickDamping = 0.1f;
    Press(kCentre);
    // 400 of 800 pixels is 0.5 of the viewport, and 0.5 / 0.5 gives a raw deflection of 1, the
    // value the damped one approaches.
    Move({kCentre.x + 400, kCentre.y});
    ASSERT_EQ(sticks.size(), 2u);
    EXPECT_GT(sticks[1].delta.x, 0.0f);
    EXPECT_LT(sticks[1].delta.x, 1.0f) << "smoothed, not the raw deflection";
    Frames(60);
    EXPECT_NEAR(sticks.back().delta.x, 1.0f, 0.01f);

    Release({kCentre.x + 400, kCentre.y});
    EXPECT_FALSE(sticks.back().pressed);
    EXPECT_GT(sticks.back().delta.x, 0.0f) << "eases back";
    Frames(120);
    EXPECT_EQ(input->joystickDamped, Vector3::zero());
}

TEST_F(UserInputTest, GesturesAreComputedOnlyWhileSomebodyListens) {
    // A value other than the default, so that an update without a listener would show as a change.
    input->joystickDamped = {0.3f, 0, 0};
    Press({100, 100});
    Move({500, 100});
    Release({500, 100});
    EXPECT_EQ(input->swipeLastInputPosition, Vector3::zero());
    EXPECT_EQ(input->joystickLastInputPosition, Vector2::zero());
    EXPECT_EQ(input->joystickDamped, Vector3(0.3f, 0, 0));

    bool swiped = false;
    input->onSwipe += [&](bool) { swiped = true; };
    // With a listener the press point is recorded in pixels. Moving to x = 500 is 400 pixels,
    // twice the swipe limit.
    Press({100, 100});
    EXPECT_EQ(input->swipeLastInputPosition, Vector3(100, 100, 0));
    Release({500, 100});
    EXPECT_TRUE(swiped);
}

TEST_F(UserInputTest, ClearAllEventsKeepsHoldAndRelease) {
    ListenToTaps();
    ListenToDrag();
    input->onSwipe += [](bool) {};
    input->onJoystick += [](bool, Vector2) {};
    input->onTapPosition += [](Vector3) {};
    input->ClearAllEvents();
    EXPECT_TRUE(input->onTap.empty());
    EXPECT_TRUE(input->onDrag.empty());
    EXPECT_TRUE(input->onSwipe.empty());
    EXPECT_TRUE(input->onJoystick.empty());
    EXPECT_TRUE(input->onTapPosition.empty());
    // The tap handler is gone but the hold and release handlers still run, so a caller that wants
    // those removed must do it separately.
    TapAt(kCentre);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(holds, 1);
    EXPECT_EQ(releases, 1);
}

}  // namespace
