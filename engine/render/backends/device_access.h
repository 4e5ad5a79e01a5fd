#pragma once
// What the render module's plain classes ask of the active backend.

#include <cstdint>

namespace engine {
class RenderTexture;
class Texture;
}  // namespace engine

namespace engine::detail {

bool ReadRenderTexture(const RenderTexture& target, Texture& out);
void ReleaseGpu(uint64_t id);

}  // namespace engine::detail
