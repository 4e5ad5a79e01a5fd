/*
 * Gives each UI test a fresh scene with a screen-space canvas, helpers to build elements on it,
 * and a simulated pointer. Each pointer helper opens an input frame, feeds in one event and ticks
 * the runtime once, so a test controls exactly how many frames pass. The runtime, input, event
 * system, overlay and screen size are shared state, which is why they are reset both before and
 * after a test. Tests inside the uitest namespace also get the engine's names from here.
 */
#pragma once
// A screen of 540 x 960 with one canvas at the same reference size (one
// canvas unit per pixel), and a pointer driven frame by frame.

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/draw2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"

namespace uitest {

using namespace engine;

class UITest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::ResetForTests();
        InputFeed::Reset();
        EventSystem::Reset();
        Overlay::ClearSubmitted();
        // Set before the canvas exists, so that it starts out at a scale of 1.
        Screen::SetSize(540, 960);
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    void TearDown() override {
        Runtime::ResetForTests();
        InputFeed::Reset();
        EventSystem::Reset();
        Overlay::ClearSubmitted();
        Screen::SetSize(540, 960);
    }

    // An element centred on its anchors (the parent's centre by default).
    static RectTransform* Element(const char* name, Transform* parent, Vector2 position,
                                  Vector2 size) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        // An offset in canvas units from the anchors, with y going up: {0, -60} is 60 units below
        // them.
        rt->SetAnchoredPosition(position);
        return rt;
    }
    static Image* ImageElement(const char* name, Transform* parent, Vector2 position,
                               Vector2 size) {
        return Element(name, parent, position, size)->gameObject()->AddComponent<Image>();
    }
    Transform* root() { return &canvasObject->transform(); }

    static void Tick() {
        // A fixed step keeps timings repeatable: 30 frames are half a second.
        Runtime::Tick(1.0f / 60.0f);
        // Drops what the frame submitted for drawing, so that submissions do not pile up from
        // frame to frame.
        Overlay::ClearSubmitted();
    }
    static void Idle(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            InputFeed::BeginFrame();
            Tick();
        }
    }
    // The pointer stays down through later MoveTo and Idle calls until ReleaseAt.
    static void PressAt(Vector2 p) {
        InputFeed::BeginFrame();
        InputFeed::Press(p);
        Tick();
    }
    static void MoveTo(Vector2 p) {
        InputFeed::BeginFrame();
        InputFeed::Move(p);
        Tick();
    }
    static void ReleaseAt(Vector2 p) {
        InputFeed::BeginFrame();
        InputFeed::Release(p);
        Tick();
    }
    // Takes two frames, one for the press and one for the release.
    static void ClickAt(Vector2 p) {
        PressAt(p);
        ReleaseAt(p);
    }

    // Created in SetUp and not deleted here; the reset in TearDown clears the scene, so neither
    // pointer may be used after it.
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace uitest
