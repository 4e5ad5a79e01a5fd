/*
 * Loads TrueType files through stb_truetype, answers metric queries and bakes glyph atlases. Load
 * fills Impl with the file's bytes and the vertical metrics in font units, which the metric
 * methods scale to the asked size on each call. AtlasFor packs a fixed set of characters into one
 * texture per pixel size and keeps it. Advances and atlases are cached inside const methods
 * without a lock, so sharing a font between threads needs locking outside.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

struct Font::Impl {
    // The font info points into this buffer, so the bytes must stay unchanged for as long as the
    // info is used.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    // Keyed by code point alone, because an unscaled advance serves every size.
    mutable std::unordered_map<uint32_t, int> advances;  // font units
    // Maps the em height to the size: with 2048 units per em, size 16 turns an advance of 1024
    // units into 8.
    float ScaleFor(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }
};

namespace {
// The characters every atlas holds: printable ASCII, Latin-1 and the common
// punctuation of general use (dashes, quotes, bullet, ellipsis), plus the euro.
struct CharRange {
    int first, count;
};
// Each entry is a first code point and a count, so {32, 95} covers 32 to 126. AtlasFor packs and
// reads back in this order.
constexpr CharRange kRanges[] = {{32, 95}, {160, 96}, {0x2013, 20}, {0x20AC, 1}};
}  // namespace

Font::Font() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl type.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("font: cannot open " + path);
        return nullptr;
    }
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<Font> font(new Font());
    Impl& f = *font->impl_;
    f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (f.bytes.empty() || !stbtt_InitFont(&f.info, f.bytes.data(), 0)) {
        Log::Error("font: not a TrueType font: " + path);
        return nullptr;
    }
    stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
    // With no slash in the path, npos + 1 wraps to 0 and the whole path becomes the name.
    font->name_ = path.substr(path.find_last_of('/') + 1);
    return font;
}

std::shared_ptr<Font> Font::Default(bool bold) {
    static std::shared_ptr<Font> faces[2];
    static bool tried[2] = {false, false};
    int i = bold ? 1 : 0;
    if (!tried[i]) {
        // Set before the attempt, so a face that failed to load is not tried again on later calls.
        tried[i] = true;
        auto path =
            Resources::ResolvePath(bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf");
        if (path) faces[i] = Load(path->string());
    }
    return faces[i];
}

float Font::Advance(uint32_t cp, float size) const {
    auto it = impl_->advances.find(cp);
    if (it == impl_->advances.end()) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &advance, &bearing);
        it = impl_->advances.emplace(cp, advance).first;
    }
    return it->second * impl_->ScaleFor(size);
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                         static_cast<int>(right)) *
           impl_->ScaleFor(size);
}

float Font::Ascent(float size) const {
    return impl_->ascent * impl_->ScaleFor(size);
}
float Font::Descent(float size) const {
    return impl_->descent * impl_->ScaleFor(size);
}
float Font::LineHeight(float size) const {
    // The descent is negative, so subtracting it adds its depth: 1900 - (-500) + 0 gives 2400
    // units.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->ScaleFor(size);
}
bool Font::HasGlyph(uint32_t cp) const {
    // Index 0 is the font's missing-glyph entry.
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0;
}

const Font::Atlas& Font::AtlasFor(int pixelSize) const {
    // Clamped before the lookup, so requests for 512 and 600 share one atlas.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto found = atlases_.find(pixelSize);
    if (found != atlases_.end()) return found->second;

    int glyphCount = 0;
    for (const CharRange& r : kRanges)
        glyphCount += r.count;
    // Start from the area the glyphs need and grow until they all fit.
    int side = 64;
    while (side < 4096 && side * side < glyphCount * (pixelSize + 2) * (pixelSize + 2) * 0.7f)
        side *= 2;
    std::vector<unsigned char> alpha;
    std::vector<stbtt_packedchar> packed(glyphCount);
    // Each round packs again from a blank buffer of twice the side, and 4096 is the last side
    // tried.
    for (;; side *= 2) {
        alpha.assign(static_cast<size_t>(side) * side, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, alpha.data(), side, side, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pc, 1, 1);
        std::vector<stbtt_pack_range> ranges;
        int offset = 0;
        for (const CharRange& r : kRanges) {
            stbtt_pack_range pr{};
            // STBTT_POINT_SIZE makes the size mean the em height, as in ScaleFor; a bare positive
            // number would mean the height from ascent to descent, and glyphs would not match
            // their advances.
            pr.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
            pr.first_unicode_codepoint_in_range = r.first;
            pr.num_chars = r.count;
            pr.chardata_for_range = packed.data() + offset;
            offset += r.count;
            ranges.push_back(pr);
        }
        int ok = stbtt_PackFontRanges(&pc, impl_->bytes.data(), 0, ranges.data(),
                                      static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (ok || side >= 4096) break;
    }

    Atlas atlas;
    atlas.pixelSize = pixelSize;
    atlas.texture = std::make_shared<Texture>(side, side);
    atlas.texture->name = "font:" + name_ + ":" + std::to_string(pixelSize);
    auto& px = atlas.texture->pixels();
    // The packer writes rows top first; textures keep row 0 at the bottom.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            px[static_cast<size_t>(side - 1 - y) * side + x] = {
                255, 255, 255, alpha[static_cast<size_t>(y) * side + x]};
    atlas.texture->Apply();
    float inv = 1.0f / side;
    int index = 0;
    for (const CharRange& r : kRanges) {
        for (int k = 0; k < r.count; ++k, ++index) {
            // The packer's y grows downwards, so both boxes are flipped: yoff -12 and yoff2 3
            // become y0 -3 and y1 12, and a y1 of 64 in a side of 256 gives v0 0.75.
            const stbtt_packedchar& c = packed[index];
            atlas.glyphs[static_cast<uint32_t>(r.first + k)] = {
                c.xoff,     -c.yoff2,          c.xoff2,    -c.yoff,
                c.x0 * inv, 1.0f - c.y1 * inv, c.x1 * inv, 1.0f - c.y0 * inv};
        }
    }
    ++bakeCount_;
    // References to unordered_map elements survive later inserts, so the returned atlas stays
    // valid while the font lives.
    return atlases_.emplace(pixelSize, std::move(atlas)).first->second;
}

}  // namespace engine
