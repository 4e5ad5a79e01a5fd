/*
 * Each test gets a 64 by 96 device and clean global state, builds a small scene through the
 * helpers, renders it with Frame and compares pixels by means of Near. The runtime, render
 * settings and graphics are process-wide, so set-up and tear-down run in a fixed order around
 * every test.
 */
#pragma once
// Shared set-up for tests that draw: a fresh runtime and an off-screen
// device on Mesa's surfaceless EGL, with no display.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"

namespace render_test {

using namespace engine;

class OffscreenTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 64, kHeight = 96;

    void SetUp() override {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        Runtime::ResetForTests();
        RenderSettings::Reset();
        ASSERT_TRUE(Graphics::Init(GraphicsBackend::Offscreen, kWidth, kHeight));
        // Cleared after Init, so that nothing counted while the device was created ends up in a
        // test's numbers.
        Graphics::ResetStats();
    }
    void TearDown() override {
        // The runtime goes first, so that whatever scene objects release during the reset still
        // finds the device up.
        Runtime::ResetForTests();
        Graphics::Shutdown();
    }

    // A camera at the origin looking along +Z, clearing to `clear`.
    Camera* MakeCamera(Color clear = Color(0, 0, 1)) {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        Camera* cam = go->AddComponent<Camera>();
        cam->backgroundColor = clear;
        return cam;
    }
    MeshRenderer* MakeObject(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                             Vector3 position) {
        // The name is read before `mesh` is moved from below; after the move the pointer is null.
        GameObject* go = GameObject::Create(mesh->name);
        go->transform().SetPosition(position);
        go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMaterial(std::move(material));
        return r;
    }
    static std::shared_ptr<Material> Unlit(Color c) {
        auto m = std::make_shared<Material>("unlit");
        m->SetColor(c);
        return m;
    }
    // The screen after one frame.
    Texture Frame() {
        Graphics::RenderFrame();
        Texture t;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(Graphics::CaptureScreen(t));
        return t;
    }
};

// The limit holds per channel, alpha included: 128 against 131 passes, 128 against 132 does not.
inline bool Near(Color32 a, Color32 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

}  // namespace render_test
