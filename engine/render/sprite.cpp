/*
 * Turns a pixel rectangle of a texture into a quad in the object's space. OnWillRender compares
 * the sprite, rectangle, colour and flips with those of the last build and calls Rebuild when one
 * differs, so an unchanged sprite reuses its mesh.
 */
#include "engine/render/sprite.h"

#include "engine/render/builtin_assets.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    // Both sides must be zero or less to select the whole texture; a rect 0 wide and 5 high is
    // kept as given.
    if (texture && rect.width <= 0 && rect.height <= 0)
        rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // size() divides by this, so zero or less is replaced by 100.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return s;
}

Rect Sprite::uvRect() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

SpriteRenderer::SpriteRenderer() : mesh_(std::make_shared<Mesh>()) {
    SetMaterial(builtin::NewTransparentMaterial());
}
// The copy gets an empty mesh and default built fields, so its first OnWillRender with a sprite
// builds the quad.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Cloneable(other),
      sprite(other.sprite),
      color(other.color),
      flipX(other.flipX),
      flipY(other.flipY),
      mesh_(std::make_shared<Mesh>()) {
    // Each renderer shows its own sprite texture, so it keeps its own material.
    if (auto m = other.material()) SetMaterial(std::make_shared<Material>(*m));
}

const Mesh* SpriteRenderer::renderMesh() const {
    return sprite ? mesh_.get() : nullptr;
}

void SpriteRenderer::OnWillRender(const Camera&) {
    if (!sprite) return;
    if (builtSprite_ != sprite.get() || builtRect_.x != sprite->rect.x ||
        builtRect_.y != sprite->rect.y || builtRect_.width != sprite->rect.width ||
        builtRect_.height != sprite->rect.height || builtColor_ != color || builtFlipX_ != flipX ||
        builtFlipY_ != flipY)
        Rebuild();
    // Tested apart from the rebuild, so a texture swapped on the same sprite still reaches the
    // material.
    if (auto m = material(); m && m->GetTexture("_MainTex") != sprite->texture)
        m->SetTexture("_MainTex", sprite->texture);
}

void SpriteRenderer::Rebuild() {
    builtSprite_ = sprite.get();
    builtRect_ = sprite->rect;
    builtColor_ = color;
    builtFlipX_ = flipX;
    builtFlipY_ = flipY;
    Vector2 size = sprite->size();
    // The pivot lands on the object's origin: size 2 × 1 with pivot 0.5, 0.5 spans (-1, -0.5) to
    // (1, 0.5).
    float x0 = -sprite->pivot.x * size.x, y0 = -sprite->pivot.y * size.y;
    float x1 = x0 + size.x, y1 = y0 + size.y;
    Rect uv = sprite->uvRect();
    float u0 = uv.x, u1 = uv.xMax(), v0 = uv.y, v1 = uv.yMax();
    // Flipping swaps texture coordinates, not corners, so the winding stays the same.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    Mesh& m = *mesh_;
    m.vertices = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
    m.normals.assign(4, Vector3::back());
    m.uv = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    m.colors.assign(4, color);
    m.SetTriangles({0, 1, 2, 0, 2, 3});
    m.RecalculateBounds();
    m.MarkChanged();
}

}  // namespace engine
