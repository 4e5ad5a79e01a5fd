/*
 * Starts a drawing backend, draws frames through it and reads pixels back, keeping all its state
 * in the one object behind S(). Init steps down from the backend asked for until one starts, then
 * hooks RenderFrame into the render phase, which passes cameras and then overlay lists to the
 * GlDevice. A null device is what marks headless running: drawing and reading test for it and do
 * nothing or return false. The device lives on the context of the window or of EGL, so it is made
 * after that context and destroyed before it.
 */
#include "engine/render/graphics.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/render/backends/device_access.h"
#include "engine/render/backends/egl_context.h"
#include "engine/render/backends/gl_api.h"
#include "engine/render/backends/gl_device.h"
#include "engine/render/camera.h"
#include "engine/render/draw2d.h"
#include "engine/render/light.h"
#include "engine/render/window.h"

namespace engine {

namespace {

struct GraphicsState {
    bool initialized = false;
    GraphicsBackend backend = GraphicsBackend::Headless;
    std::unique_ptr<Window> window;
    std::unique_ptr<EglContext> egl;
    std::unique_ptr<GlDevice> device;
    // -1 while no hook is registered; Shutdown removes only ids from 0 up.
    Runtime::HookId hook = -1;
    RenderStats stats;
    // Shared ownership keeps the texture alive while it is selected for reading; null selects the
    // screen.
    std::shared_ptr<RenderTexture> active;
    // Refilled by each RenderFrame and kept only to reuse its memory; the pointers mean nothing
    // between frames.
    std::vector<Camera*> cameras;
};

// Never destroyed: GPU objects must not be freed after the driver has
// shut down at exit.
GraphicsState& S() {
    static GraphicsState* s = new GraphicsState();
    return *s;
}

// Queues the id instead of deleting at once, since the release may come from any thread. Without a
// device the id is dropped.
void OnGpuRelease(uint64_t id) {
    if (S().device) S().device->QueueRelease(id);
}

void* SdlLoader(const char* name, void* user) {
    return static_cast<Window*>(user)->GetProcAddress(name);
}

// Needs the caller's context to be current. Functions are loaded before Init because Init calls
// them, and the device reaches the shared state only once everything has worked, so a failed try
// leaves S().device as it was.
bool StartDevice(gl::ProcLoader loader, void* user, std::string& error) {
    const char* missing = nullptr;
    if (!gl::Load(loader, user, &missing)) {
        error = std::string("missing OpenGL function ") + (missing ? missing : "?");
        return false;
    }
    auto device = std::make_unique<GlDevice>();
    if (!device->Init(false, error)) return false;
    S().device = std::move(device);
    return true;
}

// The window stays a local until the device has started, so a failure destroys it on return and
// the off-screen try begins with no window in the state.
bool TryWindow(int width, int height, std::string& error) {
    auto window = std::make_unique<Window>();
    if (!window->Open("Calorie Dash", width, height)) {
        error = "no window";
        return false;
    }
    if (!StartDevice(SdlLoader, window.get(), error)) return false;
    S().window = std::move(window);
    return true;
}

bool TryOffscreen(std::string& error) {
    auto egl = EglContext::Create(error);
    if (!egl) return false;
    if (!StartDevice(EglContext::GetProcAddress, nullptr, error)) return false;
    S().egl = std::move(egl);
    return true;
}

bool InScene(const Component* c) {
    Scene* s = c->gameObject()->scene();
    return s == SceneManager::GetActiveScene() || s == &SceneManager::persistentScene();
}

const char* Name(GraphicsBackend b) {
    switch (b) {
        case GraphicsBackend::Window:
            return "window";
        case GraphicsBackend::Offscreen:
            return "off-screen";
        case GraphicsBackend::Headless:
            return "headless";
    }
    return "?";
}

}  // namespace

// Returns whether the backend asked for is the one running, not whether drawing works: a Window
// request that ends up off-screen returns false yet still draws, while a Headless request skips
// both tries and returns true. Calling it again shuts the running backend down first.
bool Graphics::Init(GraphicsBackend backend, int width, int height) {
    if (S().initialized) Shutdown();
    Screen::SetSize(width, height, Screen::PhoneDpi(width, height));
    const GraphicsBackend asked = backend;
    GraphicsBackend got = GraphicsBackend::Headless;
    std::string error;
    if (backend == GraphicsBackend::Window) {
        if (TryWindow(width, height, error)) {
            got = GraphicsBackend::Window;
        } else {
            Log::Warning("render: window unavailable (" + error + "), trying off-screen");
            // Makes the next test true, so a failed window falls through to the off-screen try;
            // `asked` keeps the original request for the return value.
            backend = GraphicsBackend::Offscreen;
        }
    }
    if (backend == GraphicsBackend::Offscreen) {
        if (TryOffscreen(error)) {
            got = GraphicsBackend::Offscreen;
        } else {
            Log::Warning("render: off-screen rendering unavailable (" + error +
                         "), running headless");
        }
    }
    GraphicsState& s = S();
    s.backend = got;
    s.initialized = true;
    s.stats = {};
    GpuId::SetReleaseCallback(&OnGpuRelease);
    s.hook = Runtime::AddHook(
        FramePhase::Render, [] { RenderFrame(); }, 0);
    Log::Info(std::string("render: ") + Name(got) +
              (s.device ? " on " + s.device->name() : std::string()));
    return got == asked;
}

// Does nothing unless initialised, so repeated calls are harmless. The hook goes first so that no
// frame starts on a dying device.
void Graphics::Shutdown() {
    GraphicsState& s = S();
    if (!s.initialized) return;
    if (s.hook >= 0) Runtime::RemoveHook(s.hook);
    s.hook = -1;
    // Unset before the active texture and the device go, so ids released from here on are no
    // longer queued on the device.
    GpuId::SetReleaseCallback(nullptr);
    s.active.reset();
    // Must come before the context and the window: deleting GL objects needs their context to
    // still exist.
    s.device.reset();
    s.egl.reset();
    s.window.reset();
    s.initialized = false;
    s.backend = GraphicsBackend::Headless;
}

bool Graphics::initialized() {
    return S().initialized;
}
GraphicsBackend Graphics::backend() {
    return S().backend;
}
std::string Graphics::deviceName() {
    return S().device ? S().device->name() : std::string();
}
Window* Graphics::window() {
    return S().window.get();
}

void Graphics::RenderFrame() {
    GraphicsState& s = S();
    s.stats.frames++;
    // The draw count is a running total, so the frame's share is a difference: 120 before and 150
    // after gives 30.
    long before = s.stats.drawCalls;
    // A window destroyed from outside takes its drawing surface with it: the
    // driver crashes on any further drawing, even off-screen.
    if (!s.device || (s.window && !s.window->drawable())) {
        // The submitted lists are dropped even when nothing is drawn, or they would pile up frame
        // after frame.
        Overlay::ClearSubmitted();
        return;
    }
    s.device->BeginFrame(Screen::width(), Screen::height());
    s.cameras.clear();
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled() && InScene(c)) s.cameras.push_back(c);
    // Cameras drawing into textures first, so the screen may show their results.
    std::stable_sort(s.cameras.begin(), s.cameras.end(), [](Camera* a, Camera* b) {
        // A texture camera of depth 5 still goes before a screen camera of depth 0; depth decides
        // only within each group, and the stable sort leaves equal depths in the order of
        // allCameras().
        if (bool(a->targetTexture) != bool(b->targetTexture)) return bool(a->targetTexture);
        return a->depth < b->depth;
    });
    for (Camera* c : s.cameras)
        s.device->RenderCamera(*c, s.stats);
    s.device->DrawOverlay(Overlay::submitted(), s.stats);
    Overlay::ClearSubmitted();
    // Asked again: drawing the cameras takes long enough for the window to go.
    if (s.window && s.window->drawable()) {
        s.device->Present(s.window->width(), s.window->height());
        s.window->Swap();
    }
    s.stats.lastFrameDrawCalls = static_cast<int>(s.stats.drawCalls - before);
}

void Graphics::Finish() {
    if (GraphicsState& s = S(); s.device) s.device->Finish();
}

// Draws without presenting, and without the enabled and scene checks of RenderFrame. Its draw
// calls join the running totals, but no frame is counted.
void Graphics::RenderCamera(Camera& camera) {
    GraphicsState& s = S();
    if (!s.device) return;
    s.device->BeginFrame(Screen::width(), Screen::height());
    s.device->RenderCamera(camera, s.stats);
}

void Graphics::SetActiveRenderTexture(std::shared_ptr<RenderTexture> target) {
    S().active = std::move(target);
}
std::shared_ptr<RenderTexture> Graphics::activeRenderTexture() {
    return S().active;
}

bool Graphics::ReadPixels(Texture& dest, Rect source, int destX, int destY) {
    GraphicsState& s = S();
    if (!s.device) return false;
    return s.device->Read(s.active.get(), source, dest, destX, destY);
}

// `out` is resized and filled in either case; headless it gets one flat colour and the result is
// false.
bool Graphics::CaptureScreen(Texture& out) {
    GraphicsState& s = S();
    out.Resize(Screen::width(), Screen::height());
    if (!s.device) {
        Camera* cam = Camera::main();
        // Black without a main camera, the horizon colour for a sky camera, and the background
        // colour for the other clear flags, Depth and Nothing included.
        Color c = !cam                                         ? Color::black()
                  : cam->clearFlags == Camera::ClearFlags::Sky ? RenderSettings::skyHorizonColor
                                                               : cam->backgroundColor;
        out.Fill(c);
        out.Apply();
        return false;
    }
    // Gives the screen target the same size as `out`, so the rectangle read below matches it.
    s.device->BeginFrame(Screen::width(), Screen::height());
    bool ok = s.device->Read(
        nullptr, Rect(0, 0, static_cast<float>(out.width()), static_cast<float>(out.height())), out,
        0, 0);
    out.Apply();
    return ok;
}

const RenderStats& Graphics::stats() {
    return S().stats;
}
void Graphics::ResetStats() {
    S().stats = {};
}

namespace detail {

// Hands the target straight to the device, so the texture selected for ReadPixels stays as it was.
bool ReadRenderTexture(const RenderTexture& target, Texture& out) {
    GraphicsState& s = S();
    if (!s.device) return false;
    out.Resize(target.width(), target.height());
    bool ok = s.device->Read(
        &target,
        Rect(0, 0, static_cast<float>(target.width()), static_cast<float>(target.height())), out, 0,
        0);
    out.Apply();
    return ok;
}

// Goes through the same null check as the callback, so it may be called when headless or after
// Shutdown.
void ReleaseGpu(uint64_t id) {
    OnGpuRelease(id);
}

}  // namespace detail

}  // namespace engine
