#pragma once
// The graphics device: a window (SDL2 with OpenGL 3.3), an off-screen
// target (EGL on Mesa's surfaceless platform), or a headless backend that
// keeps state but draws nothing. Once initialised it draws every frame in
// the runtime's render phase: each enabled camera's view of the enabled
// renderers, then the 2D overlay lists.

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace engine {

class Camera;
class Window;

enum class GraphicsBackend { Window, Offscreen, Headless };

struct RenderStats {
    long frames = 0;
    long drawCalls = 0;           // since the last reset
    long instancedDrawCalls = 0;  // of those, calls that drew many copies of one mesh
    long instances = 0;           // copies drawn by the instanced calls
    long meshUploads = 0;         // mesh data sent to the GPU
    long textureUploads = 0;
    int lastFrameDrawCalls = 0;
};

class Graphics {
  public:
    // Starts a backend of `width` × `height` pixels, falling back from a
    // window to off-screen to headless (with a log line) when one fails.
    // Sets the screen size and registers the render hook. True when the
    // asked-for backend started.
    static bool Init(GraphicsBackend backend, int width = 540, int height = 960);
    static void Shutdown();
    static bool initialized();
    static GraphicsBackend backend();
    // The OpenGL renderer's name, empty when headless.
    static std::string deviceName();
    static Window* window();

    // One frame: every camera, the overlay, then presenting. The render hook
    // calls it; tests may too.
    static void RenderFrame();
    // Waits until the GPU has drawn everything sent so far, so a frame's
    // time can be measured whole. Nothing to wait for headless.
    static void Finish();
    // One camera into its target now.
    static void RenderCamera(Camera& camera);

    // The render texture that ReadPixels reads (null: the screen).
    static void SetActiveRenderTexture(std::shared_ptr<RenderTexture> target);
    static std::shared_ptr<RenderTexture> activeRenderTexture();
    // Copies `source` (pixels of the active target) into `dest` at
    // (destX, destY); call dest.Apply() to use it on the GPU. False headless.
    static bool ReadPixels(Texture& dest, Rect source, int destX = 0, int destY = 0);
    // What the window shows (or would): the last frame, at screen size.
    // Headless, the main camera's clear colour.
    static bool CaptureScreen(Texture& out);

    static const RenderStats& stats();
    static void ResetStats();
};

}  // namespace engine
