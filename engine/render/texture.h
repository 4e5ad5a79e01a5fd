#pragma once
// A texture: RGBA8 pixels that code can read and write on the CPU. Apply()
// marks the pixels changed so the render backend uploads them again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gpu_id.h"

namespace engine {

class RenderTexture;

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    static Color32 From(Color c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const Color32&) const = default;
};

class Texture {
  public:
    Texture() = default;
    Texture(int width, int height);

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

    int width() const { return width_; }
    int height() const { return height_; }
    void Resize(int width, int height);

    // Pixels made when first used: `paint` runs once, on the cleared
    // pixels, the first time anything reads or writes them (drawing them
    // included), so a texture nothing shows costs nothing. The size is known
    // at once.
    void PaintOnFirstUse(std::function<void(Texture&)> paint);

    // Row 0 is the bottom row.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 c);
    // Bilinear sample at normalised coordinates.
    Color GetPixelBilinear(float u, float v) const;
    std::vector<Color32>& pixels() { return Ready(), pixels_; }
    const std::vector<Color32>& pixels() const { return Ready(), pixels_; }
    void Fill(Color c);
    void Apply() { Ready(), ++version_; }
    uint64_t version() const { return Ready(), version_; }
    uint64_t gpuId() const { return gpuId_.value(); }

    // A texture that shows what a camera draws into `target`: its pixels
    // stay on the GPU (the CPU copy is empty), so an image or a material
    // using it shows the render texture's latest frame.
    static std::shared_ptr<Texture> Of(std::shared_ptr<RenderTexture> target);
    const std::shared_ptr<RenderTexture>& renderSource() const { return renderSource_; }

  private:
    // Runs the painter left by PaintOnFirstUse, if any.
    void Ready() const {
        if (painter_) Paint();
    }
    void Paint() const;

    GpuId gpuId_;
    mutable std::function<void(Texture&)> painter_;
    std::shared_ptr<RenderTexture> renderSource_;
    int width_ = 0, height_ = 0;
    mutable std::vector<Color32> pixels_;
    mutable uint64_t version_ = 1;
};

}  // namespace engine
