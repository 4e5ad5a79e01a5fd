#pragma once
// Engine-made textures and materials shared by the built-in renderers:
// a white texel, the soft shadow blob, the particle atlas (a 2 × 2 grid of
// square, soft circle, smiley and star) and default materials.

#include <memory>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine::builtin {

const std::shared_ptr<Texture>& WhiteTexture();
const std::shared_ptr<Texture>& BlobTexture();
const std::shared_ptr<Texture>& ParticleAtlas();
// The atlas cell of a shape index 0..3, as a uv rectangle.
Rect ParticleCell(int shape);

// A new unlit, alpha-blended material (lines, trails, sprites).
std::shared_ptr<Material> NewTransparentMaterial(std::shared_ptr<Texture> texture = nullptr);
// The material particle systems share: the atlas, alpha-blended.
const std::shared_ptr<Material>& ParticleMaterial();

}  // namespace engine::builtin
