#pragma once
// Sprites: a texture with a rectangle (pixels) and a pivot (0..1 of the
// rectangle), and a renderer that shows one in the world as a quad in the
// object's XY plane, facing -Z, sized rect / pixelsPerUnit.

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite {
  public:
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                  // pixels of the texture
    Vector2 pivot{0.5f, 0.5f};  // 0..1 of rect
    float pixelsPerUnit = 100.0f;

    // A sprite over `rect` of `texture`; the whole texture when rect is empty.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);
    // Texture coordinates of rect, 0..1.
    Rect uvRect() const;
    // Size in world units.
    Vector2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
  public:
    SpriteRenderer();
    SpriteRenderer(const SpriteRenderer& other);

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false, flipY = false;

    const Mesh* renderMesh() const override;
    void OnWillRender(const Camera& camera) override;

  private:
    void Rebuild();
    std::shared_ptr<Mesh> mesh_;
    // What the mesh was last built from.
    const Sprite* builtSprite_ = nullptr;
    Rect builtRect_;
    Color builtColor_;
    bool builtFlipX_ = false, builtFlipY_ = false;
};

}  // namespace engine
