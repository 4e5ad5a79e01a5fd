/*
 * Builds the triangles of an image. drawRect settles the area the sprite covers, then PopulateMesh
 * adds the shadow, the shape on top of it and last the texture.
 */
#include "engine/ui/image.h"
#include "engine/core/runtime.h"

#include "engine/ui/rect_transform.h"

namespace engine {

// Nothing of these runs in the fixed step, update or late update.
[[maybe_unused]] const bool kQuietImage = Runtime::DeclareQuiet(typeid(Image));

void Image::SetSprite(std::shared_ptr<Texture> texture, Rect region) {
    sprite_ = std::move(texture);
    spriteRect_ = region;
}

Rect Image::drawRect() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (!preserveAspect_ || !sprite_ || sprite_->height() == 0 || r.height <= 0) return r;
    float spriteAspect = (sprite_->width() * spriteRect_.width) /
                         std::max(sprite_->height() * spriteRect_.height, 1e-6f);
    float rectAspect = r.width / r.height;
    Vector2 c = r.center();
    // A 200 by 100 sprite in a 100 by 100 rectangle has aspect 2 against 1, so it keeps the width
    // and gets height 50, centred vertically. A narrower sprite keeps the height instead.
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        return {r.x, c.y - h * 0.5f, r.width, h};
    }
    float w = r.height * spriteAspect;
    return {c.x - w * 0.5f, r.y, w, r.height};
}

void Image::PopulateMesh(UIMesh& mesh, const MeshContext& ctx) const {
    Rect r = drawRect();
    if (r.width <= 0 || r.height <= 0) return;
    // One canvas unit of soft edge on rounded shapes smooths their curves.
    float aa =
        (cornerRadius_ > 0 || borderWidth_ > 0) ? 1.0f / std::max(ctx.pixelScale, 0.01f) : 0.0f;
    if (shadow_.enabled) {
        Rect sr{r.x + shadow_.offset.x, r.y + shadow_.offset.y, r.width, r.height};
        shapes::AddRoundedRect(mesh, {sr, cornerRadius_, 0.0f, std::max(shadow_.softness, aa)},
                               shadow_.color * Color(1, 1, 1, color_.a), {0, 0, 0, 0});
        // Marks where the shadow's indices end, so it must be set before the shape adds its own.
        mesh.plainIndexCount = mesh.indices.size();
    }
    shapes::RoundedRect shape{r, cornerRadius_, borderWidth_, aa};
    if (type_ != Type::Filled || fill_.amount >= 1.0f) {
        shapes::AddRoundedRect(mesh, shape, color_, spriteRect_);
    } else {
        static thread_local UIMesh scratch;
        // The scratch mesh is reused by later calls on the thread, so without clearing it the
        // previous image's triangles would be drawn again here.
        scratch.Clear();
        shapes::AddRoundedRect(scratch, shape, color_, spriteRect_);
        shapes::ClipToFill(scratch, mesh, fill_, r);
    }
    mesh.texture = sprite_;
}

}  // namespace engine
