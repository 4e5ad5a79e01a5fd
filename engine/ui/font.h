#pragma once
// TrueType fonts. Metrics come straight from the font at any size; glyph
// images are baked once per pixel size into an atlas texture (white, the
// glyph in alpha) and cached for the font's lifetime.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/texture.h"

namespace engine {

class Font {
  public:
    // A glyph's box around the pen on the baseline, in pixels (y up), and
    // its place in the atlas.
    struct Glyph {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };
    struct Atlas {
        int pixelSize = 0;
        std::shared_ptr<Texture> texture;
        std::unordered_map<uint32_t, Glyph> glyphs;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null (with a logged error) when the file is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    // The engine's faces: fonts/DejaVuSans.ttf and fonts/DejaVuSans-Bold.ttf
    // in the assets folder; loaded once. Null when the file is missing.
    static std::shared_ptr<Font> Default(bool bold = false);

    const std::string& name() const { return name_; }

    // Metrics for a size (the em height), in the size's own units.
    float Advance(uint32_t codepoint, float size) const;
    float Kerning(uint32_t left, uint32_t right, float size) const;
    float Ascent(float size) const;
    float Descent(float size) const;  // below the baseline, negative
    float LineHeight(float size) const;
    bool HasGlyph(uint32_t codepoint) const;

    // The atlas for a pixel size, baked on first use.
    const Atlas& AtlasFor(int pixelSize) const;
    // How many atlases this font has baked (each size once).
    int bakeCount() const { return bakeCount_; }

  private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
    mutable std::unordered_map<int, Atlas> atlases_;
    mutable int bakeCount_ = 0;
};

}  // namespace engine
