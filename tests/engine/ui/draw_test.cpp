/*
 * Checks the geometry that interface elements produce. Some tests call UI::BuildDrawList and read
 * the canvas's list, where positions are in canvas units and group alpha and press scaling are
 * applied; the list shows a change only after another build. Others call PopulateMesh on one
 * element and get vertices in its own space, centred on 0, 0. The text tests also cover measuring,
 * wrapping and how often the font bakes an atlas.
 */
#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

using DrawTest = UITest;

TEST_F(DrawTest, NestedGroupAlphasMultiply) {
    RectTransform* outer = Element("outer", root(), {}, {300, 300});
    auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    RectTransform* inner = Element("inner", &outer->gameObject()->transform(), {}, {200, 200});
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    Image* image = ImageElement("image", &inner->gameObject()->transform(), {}, {100, 100});
    image->SetColor({1, 1, 1, 0.8f});
    EXPECT_FLOAT_EQ(innerGroup->effectiveAlpha(), 0.25f);

    UI::BuildDrawList(*canvas);
    const DrawList2D& list = canvas->drawList();
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.vertices[0].color.a, 51);  // 0.5 * 0.5 * 0.8 of 255
    // The canvas centre is (270, 480), so a centred 100 by 100 image starts at 270 - 50 and 480 -
    // 50.
    EXPECT_FLOAT_EQ(list.vertices[0].position.x, 220.0f);
    EXPECT_FLOAT_EQ(list.vertices[0].position.y, 430.0f);

    // With the outer group skipped, 0.5 * 0.8 of 255 gives 102.
    innerGroup->SetIgnoreParentGroups(true);
    UI::BuildDrawList(*canvas);
    EXPECT_EQ(canvas->drawList().vertices[0].color.a, 102);

    outerGroup->SetAlpha(0.0f);
    // Has to be cleared again, or the inner group would keep its own 0.5 and the image would still
    // be drawn.
    innerGroup->SetIgnoreParentGroups(false);
    UI::BuildDrawList(*canvas);
    EXPECT_TRUE(canvas->drawList().empty()) << "invisible graphics add nothing";
}

TEST_F(DrawTest, PartialRadialFillBuildsLessGeometry) {
    Image* ring = ImageElement("ring", root(), {}, {200, 200});
    ring->SetCornerRadius(100);
    ring->SetFillMethod(Image::FillMethod::Radial360);
    UIMesh full, quarter, empty;
    ring->SetFillAmount(1.0f);
    ring->PopulateMesh(full, {});
    ring->SetFillAmount(0.25f);
    ring->PopulateMesh(quarter, {});
    ring->SetFillAmount(0.0f);
    ring->PopulateMesh(empty, {});
    EXPECT_LT(quarter.triangleCount(), full.triangleCount() / 2);
    EXPECT_LT(quarter.vertices.size(), full.vertices.size());
    EXPECT_EQ(empty.triangleCount(), 0u);

    // Clockwise from the bottom, a quarter covers the bottom-left quadrant
    // of the circle (centre at 0, 0 in the image's own space).
    for (const UIVertex& v : quarter.vertices) {
        EXPECT_LE(v.position.x, 1e-3f);
        EXPECT_LE(v.position.y, 1e-3f);
    }
}

TEST_F(DrawTest, HorizontalAndVerticalFillsCutAtTheAmount) {
    Image* bar = ImageElement("bar", root(), {}, {200, 40});
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.3f);
    UIMesh mesh;
    bar->PopulateMesh(mesh, {});
    float maxX = -1e9f;
    for (const UIVertex& v : mesh.vertices)
        maxX = std::max(maxX, v.position.x);
    // The bar starts at -100, and 0.3 of its 200 units is 60, so the cut is at -40.
    EXPECT_NEAR(maxX, -100 + 60, 1e-3f);

    bar->SetFillMethod(Image::FillMethod::Vertical);
    bar->SetFillOrigin(Image::Top);
    // The horizontal bar reached down to -20, which would win the minimum below if its vertices
    // stayed.
    mesh.Clear();
    bar->PopulateMesh(mesh, {});
    float minY = 1e9f;
    for (const UIVertex& v : mesh.vertices)
        minY = std::min(minY, v.position.y);
    // Twelve units, 0.3 of 40, down from the top edge at 20.
    EXPECT_NEAR(minY, 20 - 12, 1e-3f);
}

TEST_F(DrawTest, RoundedImageWithShadowDrawsTheShadowFirstAndOffset) {
    Image* card = ImageElement("card", root(), {}, {200, 100});
    card->SetCornerRadius(20);
    card->SetShadow({true, {0, 0, 0, 0.4f}, {0, -8}, 10});
    UIMesh mesh;
    card->PopulateMesh(mesh, {});
    ASSERT_GT(mesh.plainIndexCount, 0u);
    float shadowBottom = 1e9f, cardBottom = 1e9f;
    // Goes through the indices because the split is an index count: those below plainIndexCount
    // belong to the shadow and, coming first, are drawn beneath the card.
    for (size_t i = 0; i < mesh.indices.size(); ++i) {
        const UIVertex& v = mesh.vertices[mesh.indices[i]];
        float& bottom = i < mesh.plainIndexCount ? shadowBottom : cardBottom;
        bottom = std::min(bottom, v.position.y);
    }
    EXPECT_NEAR(cardBottom, -50.5f, 1e-3f);  // half a unit of soft edge
    // Card edge at -50, offset of -8, then half of the blur of 10 beyond that: -63.
    EXPECT_NEAR(shadowBottom, -50 - 8 - 5, 1e-3f);
}

TEST_F(DrawTest, PressedButtonShrinksAroundItsPivot) {
    Image* image = ImageElement("button", root(), {}, {200, 100});
    image->gameObject()->AddComponent<Button>()->pressedScale = 0.9f;
    PressAt({270, 480});
    UI::BuildDrawList(*canvas);
    // Half the width is 100, and 0.9 of it leaves 90 on each side of the centre pivot; release
    // brings back the full 100.
    EXPECT_NEAR(canvas->drawList().vertices[0].position.x, 270 - 90, 1e-3f);
    ReleaseAt({270, 480});
    UI::BuildDrawList(*canvas);
    EXPECT_NEAR(canvas->drawList().vertices[0].position.x, 270 - 100, 1e-3f);
}

class TextTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        // Bold, to match SetBold below, so that bakeCount() is read from the font the label uses.
        // If the ASSERT fails, the test body does not run, so it never meets a null text.
        font = Font::Default(true);
        ASSERT_NE(font, nullptr) << "assets/fonts/DejaVuSans-Bold.ttf";
        text = Element("label", root(), {}, {400, 100})->gameObject()->AddComponent<Text>();
        text->SetBold(true);
        text->SetFontSize(40);
        text->SetText("Calorie Dash");
    }
    std::shared_ptr<Font> font;
    Text* text = nullptr;
};

TEST_F(TextTest, WidthOfAKnownStringIsStable) {
    float width = text->preferredWidth();
    // The string has 12 characters, so the bounds mean an average advance between 5/12 of the font
    // size and the full size.
    EXPECT_GT(width, 40.0f * 5);
    EXPECT_LT(width, 40.0f * 12);
    EXPECT_FLOAT_EQ(text->preferredWidth(), width);
    // Advances scale with the size, and a repeated letter adds its advance.
    text->SetFontSize(80);
    EXPECT_NEAR(text->preferredWidth(), 2 * width, 1e-2f);
    text->SetText("MM");
    float two = text->preferredWidth();
    text->SetText("M");
    EXPECT_NEAR(two, 2 * text->preferredWidth(), 1e-3f);
}

TEST_F(TextTest, AtlasIsBakedOncePerSizeNotEveryFrame) {
    const int before = font->bakeCount();
    Idle();
    const int afterFirst = font->bakeCount();
    EXPECT_LE(afterFirst, before + 1);
    // L, v, 1 and 2 were not in the first text, yet the atlas already baked has to serve them.
    text->SetText("Level 12");
    Idle(10);
    EXPECT_EQ(font->bakeCount(), afterFirst);
    EXPECT_FALSE(canvas->drawList().empty());
    // Another screen size shows the text at another pixel size: one more atlas.
    Screen::SetSize(1080, 1920);
    Idle(3);
    EXPECT_LE(font->bakeCount(), afterFirst + 1);
}

TEST_F(TextTest, WrapsAlignsAndFitsItsRectangle) {
    text->SetFontSize(40);
    text->SetText("Calorie Dash Calorie Dash Calorie Dash");
    EXPECT_GE(text->layout().lineWidths.size(), 3u);
    for (float w : text->layout().lineWidths)
        EXPECT_LE(w, 400.0f);

    // Best fit picks a size from 10 to 60 and overrides the 40 set above; it has to go below 40 to
    // keep the wrapped lines within 100 units of height.
    text->SetBestFit(true, 10, 60);
    float fit = text->shownFontSize();
    EXPECT_LT(fit, 40.0f);
    EXPECT_LE(text->layout().height(), 100.0f);
    EXPECT_LE(text->layout().width(), 400.0f);

    text->SetBestFit(false);
    text->SetWrap(false);
    text->SetText("Dash");
    text->SetAlignment(TextAnchor::MiddleRight);
    UIMesh mesh;
    text->PopulateMesh(mesh, {});
    ASSERT_FALSE(mesh.vertices.empty());
    float right = -1e9f;
    for (const UIVertex& v : mesh.vertices)
        right = std::max(right, v.position.x);
    // The rectangle is 400 wide around 0, so its right edge is at 200; the slack allows for a last
    // glyph that does not end exactly at its advance.
    EXPECT_NEAR(right, 200.0f, 4.0f) << "ends at the right edge";

    text->SetOutlineWidth(2);
    UIMesh outlined;
    text->PopulateMesh(outlined, {});
    // Nine copies of each glyph: the text itself and eight for the outline.
    EXPECT_EQ(outlined.vertices.size(), mesh.vertices.size() * 9);
}

}  // namespace
}  // namespace uitest
