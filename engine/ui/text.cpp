/*
 * Lays out a string, picks its size and emits one textured quad per visible glyph. The shown size
 * is either the fixed font size or the result of a search over whole sizes, and both the layout
 * and that search are cached against the inputs they depend on. Setters therefore only store
 * values; the next query notices a changed key and recomputes. Drawing then scales glyphs from a
 * pixel-sized atlas back to local units.
 */
#include "engine/ui/text.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

// Nothing of these runs in the fixed step, update or late update.
[[maybe_unused]] const bool kQuietText = Runtime::DeclareQuiet(typeid(Text));

namespace {
// The largest whole size from lo to hi at which the text fits, or lo - 1
// when it fits at none; sizes only grow the text.
template <typename Fits>
int LargestFitting(int lo, int hi, Fits fits) {
    // A binary search, which is valid only because a size that fits implies that all smaller ones
    // do. From 10 to 60 with 33 the largest fit, it tries 35, 22, 28, 31, 33 and 34.
    int best = lo - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}
}  // namespace

Text::Text() = default;

void Text::SetFont(std::shared_ptr<Font> regular, std::shared_ptr<Font> boldFace) {
    regular_ = std::move(regular);
    boldFace_ = std::move(boldFace);
}

std::shared_ptr<Font> Text::font() const {
    // Bold text without a bold face falls back to the regular face given, and to the default font
    // only when that is missing too.
    if (bold_ && boldFace_) return boldFace_;
    if (regular_) return regular_;
    return Font::Default(bold_);
}

void Text::SetBestFit(bool on, float minSize, float maxSize) {
    bestFit_ = on;
    minSize_ = std::max(1.0f, minSize);
    // Keeps the range ordered: 30 and 20 become 30 and 30.
    maxSize_ = std::max(minSize_, maxSize);
}

float Text::rectWidth() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->rect().width : 0.0f;
}
float Text::rectHeight() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->rect().height : 0.0f;
}

const TextLayout& Text::LayoutAt(float size, float wrapWidth) const {
    std::shared_ptr<Font> f = font();
    static const TextLayout empty;
    if (!f) return empty;
    // There is a single entry, so a call with another size or width overwrites the layout that
    // earlier callers hold by reference. With best fit on, layout() and preferredHeight() can
    // replace each other's result this way.
    if (cache_.font != f.get() || cache_.size != size || cache_.wrap != wrapWidth ||
        cache_.spacing != lineSpacing_ || cache_.text != text_) {
        cache_.font = f.get();
        cache_.size = size;
        cache_.wrap = wrapWidth;
        cache_.spacing = lineSpacing_;
        cache_.text = text_;
        LayoutText(*f, text_, size, wrapWidth, lineSpacing_, cache_.layout);
    }
    return cache_.layout;
}

float Text::shownFontSize() const {
    if (!bestFit_) return fontSize_;
    std::shared_ptr<Font> f = font();
    if (!f) return fontSize_;
    float w = rectWidth(), h = rectHeight();
    FitCache& c = fit_;
    // The search lays the text out many times, so its result is kept until the font, rectangle,
    // limits, wrapping, spacing or text differ.
    if (c.font == f.get() && c.width == w && c.height == h && c.min == minSize_ &&
        c.max == maxSize_ && c.wrap == wrap_ && c.spacing == lineSpacing_ && c.text == text_)
        return c.size;
    // Only whole sizes inside the limits are tried: 10.5 to 60.9 searches 11 to 60.
    const int lo = static_cast<int>(std::ceil(minSize_)), hi = static_cast<int>(maxSize_);
    TextLayout probe;
    auto fits = [&](int size, bool wholeWords) {
        LayoutText(*f, text_, static_cast<float>(size), wrap_ ? w : 0.0f, lineSpacing_, probe);
        // The small tolerance keeps rounding from rejecting text that exactly fills the rectangle.
        return probe.width() <= w + 0.01f && probe.height() <= h + 0.01f &&
               !(wholeWords && probe.splitWord);
    };
    // Wrapped text that fits by breaking a word in two reads worse than a
    // smaller size with every word whole; only a word too long at every
    // size is broken.
    int size = LargestFitting(lo, hi, [&](int s) { return fits(s, true); });
    if (size < lo) size = LargestFitting(lo, hi, [&](int s) { return fits(s, false); });
    // When nothing fits, the smallest size is used and the text overflows.
    size = std::max(size, lo);
    // The values follow the order in which FitCache declares its fields; a reordering there must
    // be repeated here.
    c = {text_, f.get(), w, h, minSize_, maxSize_, lineSpacing_, wrap_, static_cast<float>(size)};
    return c.size;
}

const TextLayout& Text::layout() const {
    return LayoutAt(shownFontSize(), wrap_ ? rectWidth() : 0.0f);
}

float Text::preferredWidth() const {
    std::shared_ptr<Font> f = font();
    if (!f) return 0;
    // A local layout leaves the cached one in place. The width is measured at the set font size,
    // even when best fit shows another.
    TextLayout l;
    LayoutText(*f, text_, fontSize_, 0.0f, lineSpacing_, l);
    return l.width();
}

float Text::preferredHeight() const {
    return LayoutAt(fontSize_, wrap_ ? rectWidth() : 0.0f).height();
}

float Text::overhang() const {
    const TextLayout& l = layout();
    // The overflow on the worse axis, plus the outline and one font size as margin. Text 120 wide
    // in a rectangle 100 wide, with outline 2 and size 32, gives 54 if its height fits.
    float over = std::max({l.width() - rectWidth(), l.height() - rectHeight(), 0.0f});
    return over + outlineWidth_ + l.size;
}

void Text::PopulateMesh(UIMesh& mesh, const MeshContext& ctx) const {
    std::shared_ptr<Font> f = font();
    RectTransform* rt = rectTransform();
    if (!f || !rt || text_.empty()) return;
    const TextLayout& l = layout();
    const float size = l.size;
    // Size 32 at a pixel scale of 1.5 asks for 48 pixel glyphs; at least 1 is requested however
    // small the text.
    const int pixels = std::max(1, static_cast<int>(std::lround(size * ctx.pixelScale)));
    const Font::Atlas& atlas = f->AtlasFor(pixels);
    // Uses the pixel size the atlas reports, so quads keep their local size whatever size was
    // baked.
    const float toLocal = size / atlas.pixelSize;
    mesh.texture = atlas.texture;

    Rect r = rt->rect();
    // Shares out the free height by alignment: 40 units of text in 100 with an anchor of 0.5 start
    // 30 below the top. For text that is too tall the free height is negative and the overflow is
    // shared out instead.
    float top = r.yMax() - (r.height - l.height()) * (1.0f - AnchorY(alignment_));
    auto emit = [&](Vector2 offset, Color c) {
        for (const PlacedGlyph& g : l.glyphs) {
            auto it = atlas.glyphs.find(g.codepoint);
            // A character missing from the atlas shows as a question mark, or is skipped if that
            // is missing as well.
            if (it == atlas.glyphs.end()) it = atlas.glyphs.find('?');
            if (it == atlas.glyphs.end()) continue;
            const Font::Glyph& q = it->second;
            // Glyphs without width, such as spaces, need no quad; the layout has already placed
            // what follows.
            if (q.x1 <= q.x0) continue;
            float lineX = r.x + (r.width - l.lineWidths[g.line]) * AnchorX(alignment_);
            float baseline = top - l.ascent - l.lineHeight * g.line;
            Vector2 pen{lineX + g.x + offset.x, baseline + offset.y};
            mesh.AddQuad({pen.x + q.x0 * toLocal, pen.y + q.y0 * toLocal, (q.x1 - q.x0) * toLocal,
                          (q.y1 - q.y0) * toLocal},
                         {q.u0, q.v0, q.u1 - q.u0, q.v1 - q.v0}, c);
        }
    };
    if (outlineWidth_ > 0) {
        // 0.7071 is about 1/√2, which puts the diagonal copies at the same distance as the
        // straight ones.
        const float w = outlineWidth_, d = outlineWidth_ * 0.7071f;
        const Vector2 offsets[8] = {{w, 0}, {-w, 0}, {0, w},  {0, -w},
                                    {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        // Multiplying by the text's alpha makes the outline fade along with it.
        Color oc = outlineColor_.WithAlpha(outlineColor_.a * color_.a);
        for (Vector2 o : offsets)
            emit(o, oc);
    }
    // Added last, so that the text lies over its outline copies.
    emit({0, 0}, color_);
}

}  // namespace engine
