#pragma once
// The OpenGL backend: GPU copies of meshes, textures and render targets
// (made again only when their version changes), the built-in programs, and
// drawing a camera's view and the 2D overlay. Everything the frame needs is
// created at start-up or on first use and reused afterwards.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw2d.h"
#include "engine/render/graphics.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class Renderer;

class GlDevice {
  public:
    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Needs a current context with the functions loaded.
    bool Init(bool gles, std::string& error);
    const std::string& name() const { return name_; }

    // Sizes the screen target; call once a frame before drawing.
    void BeginFrame(int width, int height);
    void RenderCamera(Camera& camera, RenderStats& stats);
    void DrawOverlay(const std::vector<const DrawList2D*>& lists, RenderStats& stats);
    // Copies the screen target to the window's framebuffer.
    void Present(int windowWidth, int windowHeight);
    // Waits until the GPU has carried out every command sent so far.
    void Finish();

    // Reads pixels of the screen (target null) or a render texture.
    bool Read(const RenderTexture* target, Rect source, Texture& dest, int destX, int destY);
    // Queues the GPU copy of an id for deletion (any thread).
    void QueueRelease(uint64_t id);

  private:
    struct DrawItem;
    struct GpuMesh;
    struct GpuTexture;
    struct Target;
    struct Program;
    struct State;

    static std::unique_ptr<Program> Link(bool gles, const char* vs, const char* fs,
                                         std::string& error);
    void ProcessReleases();
    GpuMesh& EnsureMesh(const Mesh& mesh, RenderStats& stats);
    unsigned EnsureTexture(const Texture* texture, RenderStats& stats);
    Target& EnsureTarget(const RenderTexture& rt);
    void ResizeTarget(Target& t, int width, int height, bool depth);
    void DeleteTarget(Target& t);
    void CollectItems(Camera& camera, const Matrix4x4& viewProj, RenderStats& stats);
    void DrawSky(Camera& camera, const Matrix4x4& viewProj);
    // Runs of opaque items with the same mesh, sub-mesh and material are
    // drawn in one instanced call.
    void DrawItems(size_t begin, size_t end, RenderStats& stats);
    static bool SameDraw(const DrawItem& a, const DrawItem& b);
    void DrawSingle(const DrawItem& item, RenderStats& stats);
    void DrawInstanced(size_t begin, size_t end, RenderStats& stats);
    void DrawShadows(RenderStats& stats);
    void BindMaterial(const Material& material, RenderStats& stats);
    void SetBlend(bool on);
    void SetCull(bool on);
    void SetDepthWrite(bool on);

    std::string name_;
    std::unique_ptr<Program> mesh_, sky_, overlay_;
    std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<uint64_t, std::unique_ptr<GpuTexture>> textures_;
    std::unordered_map<uint64_t, std::unique_ptr<Target>> targets_;
    std::unique_ptr<Target> screen_;
    std::unique_ptr<State> state_;
    std::vector<DrawItem> items_;
    std::vector<Vector4> shadows_;  // x, ground y, z, radius
    std::vector<Renderer*> renderers_;
    std::shared_ptr<Mesh> shadowQuad_;
    std::shared_ptr<Material> shadowMaterial_;
    unsigned emptyVao_ = 0;
    unsigned instanceVbo_ = 0;
    size_t instanceCap_ = 0;
    std::vector<float> instanceData_;
    unsigned overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
    size_t overlayVboCap_ = 0, overlayIboCap_ = 0;
    std::mutex releaseMutex_;
    std::vector<uint64_t> releases_;
};

}  // namespace engine
