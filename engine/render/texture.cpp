/*
 * Holds a texture's CPU pixels and puts off painting them until they are needed. Reads and writes
 * go through Ready(), which runs a pending painter before pixels_ is touched. Setting pixels or
 * filling leaves the version alone, so Apply() has to follow a batch of edits before they count as
 * a change.
 */
#include "engine/render/texture.h"

#include <algorithm>

#include "engine/render/render_texture.h"

namespace engine {

Color32 Color32::From(Color c) {
    auto to8 = [](float v) {
        // Adding 0.5 before the cast rounds to the nearest step: 0.5 becomes 127.5, then 128.
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

// The size is copied once, so a later resize of the target does not show in width() or height(). A
// null target gives a 0 × 0 texture.
std::shared_ptr<Texture> Texture::Of(std::shared_ptr<RenderTexture> target) {
    auto texture = std::make_shared<Texture>();
    if (target) {
        texture->width_ = target->width();
        texture->height_ = target->height();
    }
    texture->renderSource_ = std::move(target);
    return texture;
}

Texture::Texture(int width, int height) {
    Resize(width, height);
}

void Texture::PaintOnFirstUse(std::function<void(Texture&)> paint) {
    pixels_.clear();
    pixels_.shrink_to_fit();
    painter_ = std::move(paint);
}

// The painter is taken out and cleared before it runs, because its own pixel calls come back
// through Ready() and would otherwise start it again.
void Texture::Paint() const {
    auto paint = std::move(painter_);
    painter_ = nullptr;
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32{});
    ++version_;
    paint(const_cast<Texture&>(*this));
}

void Texture::Resize(int width, int height) {
    // A pending painter runs now, at the old size, and its pixels are then replaced by opaque
    // black. Set the size first and PaintOnFirstUse after it.
    Ready();
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32{});
    Apply();
}

Color32 Texture::GetPixel32(int x, int y) const {
    Ready();
    if (pixels_.empty()) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture::SetPixel32(int x, int y, Color32 c) {
    Ready();
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

Color Texture::GetPixel(int x, int y) const {
    return GetPixel32(x, y).ToColor();
}
void Texture::SetPixel(int x, int y, Color c) {
    SetPixel32(x, y, Color32::From(c));
}

Color Texture::GetPixelBilinear(float u, float v) const {
    if (width_ == 0 || height_ == 0) return {};
    // Texel centres lie at half steps: with width 4, u = 0.5 gives fx = 1.5, an even mix of
    // columns 1 and 2. At u = 0, x0 is -1 and GetPixel clamps it to column 0, whatever wrapMode
    // says.
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Color a = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color b = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(a, b, ty);
}

void Texture::Fill(Color c) {
    Ready();
    std::fill(pixels_.begin(), pixels_.end(), Color32::From(c));
}

}  // namespace engine
