// Wrapped text: lines break at spaces within the rectangle's width, each line
// is placed as the alignment asks, and best fit keeps every word whole on a
// line when some size allows it.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

class TextWrapTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        font = Font::Default(true);
        ASSERT_NE(font, nullptr) << "assets/fonts/DejaVuSans-Bold.ttf";
    }
    Text* Label(Vector2 size, const std::string& words, float fontSize = 30) {
        auto* t = Element("label", root(), {}, size)->gameObject()->AddComponent<Text>();
        t->SetBold(true);
        t->SetFontSize(fontSize);
        t->SetWrap(true);
        t->SetText(words);
        return t;
    }
    // The width of a text on one line at a size.
    float Width(const std::string& words, float size) const {
        TextLayout l;
        LayoutText(*font, words, size, 0.0f, 1.0f, l);
        return l.width();
    }
    // Each line's characters, without the spaces it ends with.
    static std::vector<std::string> Lines(const TextLayout& l) {
        std::vector<std::string> lines(l.lineWidths.size());
        for (const PlacedGlyph& g : l.glyphs)
            lines[g.line] += static_cast<char>(g.codepoint);
        for (std::string& line : lines)
            line.erase(line.find_last_not_of(' ') + 1);
        return lines;
    }
    // Where each line's glyphs begin and end in the rectangle's space.
    struct Span {
        float left = 1e9f, right = -1e9f;
    };
    static std::vector<Span> Spans(const Text& t) {
        UIMesh mesh;
        t.PopulateMesh(mesh, {});
        std::vector<Span> spans(t.layout().lineWidths.size());
        // Quads come in glyph order, four corners each; spaces draw nothing.
        size_t quad = 0;
        for (const PlacedGlyph& g : t.layout().glyphs) {
            if (g.codepoint == ' ') continue;
            for (size_t k = 0; k < 4; ++k) {
                float x = mesh.vertices[quad * 4 + k].position.x;
                spans[g.line].left = std::min(spans[g.line].left, x);
                spans[g.line].right = std::max(spans[g.line].right, x);
            }
            ++quad;
        }
        return spans;
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextWrapTest, LinesBreakAtSpacesWithinTheWidth) {
    struct Case {
        const char* text;
        const char* widest;  // the rectangle is as wide as this, and a hair more
        std::vector<std::string> lines;
    } cases[] = {
        {"Calorie Dash is a runner", "Calorie Dash", {"Calorie Dash", "is a runner"}},
        {"Calorie Dash is a runner", "Calorie Dash is", {"Calorie Dash is", "a runner"}},
        {"eat burgers\nrun it off later", "eat burgers", {"eat burgers", "run it off", "later"}},
        // Spaces at a break stay behind: the next line starts with its word.
        {"a  wide   gap", "a  wide", {"a  wide", "gap"}},
        {"two.  Spaces", "Spaces", {"two.", "Spaces"}},
        // Only a word wider than the whole line breaks between characters.
        {"Superconductivity", "Supercon", {"Supercon", "ductivity"}},
    };
    for (const Case& c : cases) {
        Text* t = Label({Width(c.widest, 30) + 0.5f, 400}, c.text);
        EXPECT_EQ(Lines(t->layout()), c.lines) << c.text;
        for (float w : t->layout().lineWidths)
            EXPECT_LE(w, Width(c.widest, 30) + 0.5f) << c.text;
        EXPECT_EQ(t->layout().splitWord, std::string(c.text) == "Superconductivity") << c.text;
        t->gameObject()->SetActive(false);
    }
}

TEST_F(TextWrapTest, EachLineIsPlacedAsTheAlignmentAsks) {
    const float width = Width("Calorie Dash", 30) + 20;
    Text* t = Label({width, 300}, "Calorie Dash is a runner");
    ASSERT_EQ(t->layout().lineWidths.size(), 2u);
    const float edge = width * 0.5f;
    t->SetAlignment(TextAnchor::UpperLeft);
    for (const Span& s : Spans(*t))
        EXPECT_NEAR(s.left, -edge, 4.0f);
    t->SetAlignment(TextAnchor::MiddleCenter);
    for (const Span& s : Spans(*t))
        EXPECT_NEAR(s.left + s.right, 0.0f, 6.0f) << "centred";
    t->SetAlignment(TextAnchor::LowerRight);
    for (const Span& s : Spans(*t))
        EXPECT_NEAR(s.right, edge, 4.0f);
    // The shorter line sits apart from the longer one: each line on its own.
    std::vector<Span> spans = Spans(*t);
    EXPECT_GT(std::fabs(spans[0].left - spans[1].left), 10.0f);
}

TEST_F(TextWrapTest, BestFitKeepsWordsWholeWhenASizeAllows) {
    // At 60 the long word is wider than the rectangle but three lines would
    // fit its height: breaking the word there is no fit.
    const float width = Width("Superconductivity", 40);
    Text* t = Label({width, 260}, "Superconductivity is fun", 60);
    t->SetBestFit(true, 10, 60);
    const float size = t->shownFontSize();
    EXPECT_FALSE(t->layout().splitWord) << size;
    EXPECT_EQ(Lines(t->layout()).front(), "Superconductivity");
    EXPECT_LE(t->layout().height(), 260.0f);
    EXPECT_GE(size, 38.0f) << "no smaller than needed";
    EXPECT_LE(size, 40.0f);

    // Still shrinks a long text to the rectangle, in several lines.
    t->SetText("Every coin you pick up on the track pays two more coins a level");
    EXPECT_LT(t->shownFontSize(), 60.0f);
    EXPECT_GE(t->layout().lineWidths.size(), 3u);
    EXPECT_LE(t->layout().height(), 260.0f);
    EXPECT_LE(t->layout().width(), width);

    // A word too long at every size is broken rather than overflowing.
    t->SetText("Supercalifragilisticexpialidocious");
    t->SetBestFit(true, 40, 60);
    EXPECT_TRUE(t->layout().splitWord);
    EXPECT_LE(t->layout().width(), width);
    EXPECT_LE(t->layout().height(), 260.0f);
}

}  // namespace
}  // namespace uitest
