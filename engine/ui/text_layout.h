#pragma once
// Places the characters of a text in lines: pen positions on each line's
// baseline, line widths, and word wrapping at a width. Lines break at spaces;
// only a word wider than the whole width is broken between its characters.

#include <string_view>
#include <vector>

#include "engine/ui/font.h"

namespace engine {

struct PlacedGlyph {
    uint32_t codepoint;
    int line;
    float x;  // pen position from the line's start
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;
    float size = 0;
    float lineHeight = 0;
    float ascent = 0;
    // Some word was wider than the wrap width and broke between characters.
    bool splitWord = false;
    float width() const;   // the widest line
    float height() const;  // all lines
};

// wrapWidth <= 0: no wrapping (only line breaks start new lines).
void LayoutText(const Font& font, std::string_view text, float size, float wrapWidth,
                float lineSpacing, TextLayout& out);

}  // namespace engine
