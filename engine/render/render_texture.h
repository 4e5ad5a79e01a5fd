#pragma once
// A render texture: a colour target with an optional depth buffer that a
// camera can render into instead of the screen. Its pixels live on the GPU;
// ReadBack copies them into a CPU texture.

#include <memory>

#include "engine/render/gpu_id.h"
#include "engine/render/texture.h"

namespace engine {

class RenderTexture {
  public:
    RenderTexture(int width, int height, int depthBits = 24);

    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depthBits_; }
    // Changes the size; the contents are lost.
    void Resize(int width, int height);
    // Frees the GPU copy now; it is made again on the next use.
    void Release();

    // Copies the whole target into `out` (resized to fit). False when
    // nothing can be read (headless, or never rendered).
    bool ReadBack(Texture& out) const;

    uint64_t gpuId() const { return gpuId_.value(); }
    uint64_t version() const { return version_; }

  private:
    GpuId gpuId_;
    int width_, height_, depthBits_;
    uint64_t version_ = 1;
};

}  // namespace engine
