/*
 * Keeps a render target's size at one pixel or more per side and leaves the GPU work, release and
 * read-back, to the device layer.
 */
#include "engine/render/render_texture.h"

#include <algorithm>

#include "engine/render/backends/device_access.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::max(1, width)), height_(std::max(1, height)), depthBits_(depthBits) {}

void RenderTexture::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // Goes up even when the size stays the same.
    ++version_;
}

void RenderTexture::Release() {
    detail::ReleaseGpu(gpuId());
}

bool RenderTexture::ReadBack(Texture& out) const {
    return detail::ReadRenderTexture(*this, out);
}

}  // namespace engine
