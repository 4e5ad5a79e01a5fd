#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/ui/utf8.h"

namespace engine {

float TextLayout::width() const {
    float w = 0;
    for (float l : lineWidths)
        w = std::max(w, l);
    return w;
}

float TextLayout::height() const {
    return lineWidths.empty() ? 0.0f : lineHeight * lineWidths.size();
}

namespace {

struct Builder {
    const Font& font;
    float size;
    float wrap;
    TextLayout& out;
    float pen = 0;         // the pen on the current line
    float contentEnd = 0;  // the pen after the line's last visible character
    uint32_t previous = 0;

    int line() const { return static_cast<int>(out.lineWidths.size()) - 1; }
    void NewLine() {
        out.lineWidths.push_back(0);
        pen = contentEnd = 0;
        previous = 0;
    }
    void Place(uint32_t cp) {
        if (previous) pen += font.Kerning(previous, cp, size);
        out.glyphs.push_back({cp, line(), pen});
        pen += font.Advance(cp, size);
        if (cp != ' ') contentEnd = pen;
        out.lineWidths.back() = contentEnd;
        previous = cp;
    }
    // The word's width placed after `before` (0: at a line's start).
    float Measure(const std::vector<uint32_t>& word, uint32_t before) const {
        float w = 0;
        for (uint32_t cp : word) {
            if (before) w += font.Kerning(before, cp, size);
            w += font.Advance(cp, size);
            before = cp;
        }
        return w;
    }
    void PlaceWord(const std::vector<uint32_t>& word) {
        // Between two spaces there is no word: nothing to move to a new line,
        // so the spaces stay at the end of the line they follow.
        if (word.empty()) return;
        if (wrap > 0 && contentEnd > 0 && pen + Measure(word, previous) > wrap) NewLine();
        for (uint32_t cp : word) {
            // A word longer than the whole width breaks between characters.
            if (wrap > 0 && contentEnd > 0 && pen + font.Advance(cp, size) > wrap) {
                NewLine();
                out.splitWord = true;
            }
            Place(cp);
        }
    }
};

}  // namespace

void LayoutText(const Font& font, std::string_view text, float size, float wrapWidth,
                float lineSpacing, TextLayout& out) {
    out.glyphs.clear();
    out.lineWidths.clear();
    out.splitWord = false;
    out.size = size;
    out.lineHeight = font.LineHeight(size) * lineSpacing;
    out.ascent = font.Ascent(size);
    Builder b{font, size, wrapWidth, out};
    b.NewLine();
    std::vector<uint32_t> word;
    for (size_t i = 0; i <= text.size();) {
        uint32_t cp = i < text.size() ? utf8::Next(text, i) : (++i, '\n');
        bool end = i > text.size();
        if (cp == '\n' || cp == ' ' || cp == '\t') {
            b.PlaceWord(word);
            word.clear();
            if (end) break;
            if (cp == '\n')
                b.NewLine();
            else
                b.Place(' ');
        } else if (cp != '\r') {
            word.push_back(cp);
        }
    }
}

}  // namespace engine
