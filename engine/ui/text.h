#pragma once
// A text widget: TrueType text in its rectangle with alignment, word
// wrapping at the rectangle's width, an optional outline and an optional
// best fit that picks the largest size (between a minimum and a maximum) at
// which the text fits, with every word whole on its line when a size allows.
//
// Sizes are in canvas units; glyphs are baked at the size they show on the
// screen (size times the canvas scale), once per size, and the layout is
// cached until the text, size, font or width changes.

#include <memory>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Text : public Graphic {
  public:
    Text();
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }

    float fontSize() const { return fontSize_; }
    void SetFontSize(float s) { fontSize_ = std::max(s, 1.0f); }
    bool bold() const { return bold_; }
    void SetBold(bool b) { bold_ = b; }
    // A face of one's own; null uses the engine's default (regular or bold).
    void SetFont(std::shared_ptr<Font> regular, std::shared_ptr<Font> boldFace = nullptr);
    // The face in use: the bold one when bold.
    std::shared_ptr<Font> font() const;

    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    // Wrapped, lines break at spaces to stay within the rectangle's width;
    // each line is placed as the alignment says.
    bool wrap() const { return wrap_; }
    void SetWrap(bool w) { wrap_ = w; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }

    Color outlineColor() const { return outlineColor_; }
    void SetOutlineColor(Color c) { outlineColor_ = c; }
    // 0: no outline.
    float outlineWidth() const { return outlineWidth_; }
    void SetOutlineWidth(float w) { outlineWidth_ = std::max(w, 0.0f); }

    bool bestFit() const { return bestFit_; }
    void SetBestFit(bool on, float minSize = 10, float maxSize = 60);
    // The size the text shows at: the font size, or the best fit.
    float shownFontSize() const;

    // The width of the text on one line (no wrapping) and the height of the
    // text wrapped at the rectangle's width.
    float preferredWidth() const;
    float preferredHeight() const;

    // The cached layout at the shown size.
    const TextLayout& layout() const;

    void PopulateMesh(UIMesh& mesh, const MeshContext& ctx) const override;
    float overhang() const override;

  private:
    const TextLayout& LayoutAt(float size, float wrapWidth) const;
    float rectWidth() const;
    float rectHeight() const;

    std::string text_;
    float fontSize_ = 32;
    bool bold_ = false;
    std::shared_ptr<Font> regular_, boldFace_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    Color outlineColor_ = Color::black();
    float outlineWidth_ = 0;
    bool bestFit_ = false;
    float minSize_ = 10, maxSize_ = 60;

    struct Cache {
        std::string text;
        const Font* font = nullptr;
        float size = -1, wrap = -1, spacing = -1;
        TextLayout layout;
    };
    mutable Cache cache_;
    struct FitCache {
        std::string text;
        const Font* font = nullptr;
        float width = -1, height = -1, min = 0, max = 0, spacing = 0;
        bool wrap = false;
        float size = 0;
    };
    mutable FitCache fit_;
};

}  // namespace engine
