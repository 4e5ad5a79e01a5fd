/*
 * Checks where the layout code puts rectangles, in a space whose y axis points up. Tests build a
 * small tree of elements, change anchors, scale inputs, parents or layout group settings, and
 * compare the result with positions worked out by hand or by a second route through the same
 * classes. Group and fitter results are read after UI::UpdateLayout, since that pass is what
 * applies them. Hand-made rectangles are compared within a small tolerance, while tests that set
 * two routes against each other ask for exact equality.
 */
#include <cmath>
#include <functional>

#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

using LayoutTest = UITest;

// The tolerance absorbs float rounding from scaling. It is in screen units, so a shift of even a
// tenth of a pixel still fails.
void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

struct ScreenCase {
    int width, height;
    float match;
    float scale;  // the expected scale factor
};

TEST_F(LayoutTest, AnchorsAndPivotFollowTheCanvasScaler) {
    canvas->referenceResolution = {1080, 1920};
    // A badge in the top-right corner, and a bar stretched along the bottom
    // with 20-unit margins.
    RectTransform* badge = Element("badge", root(), {}, {200, 100});
    // With both anchors and the pivot in the top-right corner, the position is the offset of the
    // badge's own corner: its left edge ends 20 + 200 units in from the right.
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    badge->SetAnchoredPosition({-20, -20});
    // On a stretched axis the size is added to the span between the anchors, so -40 makes the bar
    // 40 units narrower than the canvas, 20 at each side. On the other axis the anchors coincide
    // and 80 is the height itself.
    RectTransform* bar = Element("bar", root(), {}, {-40, 80});
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetAnchoredPosition({0, 20});

    // Match 0 takes the scale from the width, 540 / 1080 = 0.5, and match 1 from the height, 960 /
    // 1920 = 0.5. In the last case the width would have given 1, so the two can't be confused.
    const ScreenCase cases[] = {
        {540, 960, 0.0f, 0.5f},
        {1440, 2560, 0.0f, 1440.0f / 1080.0f},
        {1080, 960, 1.0f, 0.5f},  // matching height on a wide screen
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        UI::UpdateLayout();
        float s = c.scale;
        EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
        // For the 540 by 960 screen this gives x 540 - 110 = 430 and y 960 - 60 = 900, with a size
        // of 100 by 50.
        ExpectRect(badge->screenRect(),
                   {c.width - (20 + 200) * s, c.height - (20 + 100) * s, 200 * s, 100 * s});
        ExpectRect(bar->screenRect(), {20 * s, 20 * s, c.width - 40 * s, 80 * s});
    }
}

// The canvas keeps its scale factor between changes: each change of one of its
// inputs, and each change back, must give what working it out afresh gives.
TEST_F(LayoutTest, TheScaleFactorFollowsEachOfItsInputs) {
    struct Step {
        const char* what;
        void (*apply)(Canvas&);
    };
    // The steps build on each other: each starts from the state the one before it left, so their
    // order matters to the values that are checked.
    const Step steps[] = {
        {"start", [](Canvas&) {}},
        {"wider screen", [](Canvas&) { Screen::SetSize(1080, 960); }},
        {"taller screen", [](Canvas&) { Screen::SetSize(1080, 2400); }},
        {"reference width", [](Canvas& c) { c.referenceResolution.x = 720; }},
        {"reference height", [](Canvas& c) { c.referenceResolution.y = 1280; }},
        {"match height", [](Canvas& c) { c.matchWidthOrHeight = 1; }},
        {"match halfway", [](Canvas& c) { c.matchWidthOrHeight = 0.5f; }},
        {"constant", [](Canvas& c) { c.scaleWithScreenSize = false, c.constantScaleFactor = 3; }},
        {"scaled again", [](Canvas& c) { c.scaleWithScreenSize = true; }},
        {"first screen back", [](Canvas&) { Screen::SetSize(540, 960); }},
        {"first reference back",
         [](Canvas& c) {
             c.referenceResolution = {540, 960};
         }},
        {"match width back", [](Canvas& c) { c.matchWidthOrHeight = 0; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply(*canvas);
        float expected = canvas->constantScaleFactor;
        if (canvas->scaleWithScreenSize) {
            // The blend is between logarithms, so halfway gives the geometric mean of the two
            // ratios. At "match halfway" the screen is 1080 by 2400 and the reference 720 by 1280:
            // the ratios 1.5 and 1.875 give about 1.677.
            const Vector2 ref = canvas->referenceResolution;
            const float lw = std::log2(Screen::width() / ref.x);
            const float lh = std::log2(Screen::height() / ref.y);
            expected = std::exp2(lw + (lh - lw) * canvas->matchWidthOrHeight);
        }
        // The comparison is exact, so the expression above must round just as the canvas's own
        // does. Rewriting it in another form that is equal on paper can fail here.
        EXPECT_EQ(canvas->scaleFactor(), expected);
        EXPECT_EQ(canvas->size(), Vector2(Screen::width() / expected, Screen::height() / expected));
        EXPECT_EQ(canvas->scaleFactor(), expected);  // asked again, unchanged
    }
}

// An element keeps what it found on its parent and on its own object between
// measures: each change of either must be seen at the next measure.
// A component that is neither a rectangle nor a canvas.
struct Plain : Cloneable<Plain> {};

TEST_F(LayoutTest, AnElementMeasuresFromItsCurrentParent) {
    // The two parents differ on both axes, so a size kept from the wrong one shows at once: 290 by
    // 40 under this one, 30 by 390 under the other.
    RectTransform* wide = Element("wide", root(), {}, {300, 50});
    RectTransform* tall = Element("tall", root(), {}, {40, 400});
    GameObject* bare = GameObject::Create("bare", root());
    // Stretched with a margin: its size tells which rectangle it measured.
    RectTransform* rt = Element("inner", &wide->gameObject()->transform(), {}, {-10, -10});
    // With the anchors at the parent's corners and a size of -10, the element is always 10 units
    // smaller on each axis than whatever it measured from.
    rt->SetAnchors({0, 0}, {1, 1});
    GameObject* go = rt->gameObject();
    // The steps capture local variables, which a plain function pointer can't hold, hence
    // std::function. They run in order on the same objects, and each relies on what the earlier
    // ones left.
    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    const Step steps[] = {
        {"start", [] {}},
        {"moved to another parent",
         [&] { go->transform().SetParent(&tall->gameObject()->transform()); }},
        {"another object gets a rectangle",
         [&] {
             // Nothing about the measured element changes here, so its result must stay as it was
             // while rectangles are added elsewhere.
             Element("other", root(), {}, {90, 90});
         }},
        {"moved under a bare object", [&] { go->transform().SetParent(&bare->transform()); }},
        {"the bare object gets a plain component", [&] { bare->AddComponent<Plain>(); }},
        {"it trades the plain one for a rectangle",
         [&] {
             // One component goes and another comes before the next measure, so the object ends
             // with as many as it had. The number of components alone would not reveal the change.
             DestroyImmediate(bare->GetComponent<Plain>());
             bare->AddComponent<RectTransform>()->SetSizeDelta({120, 80});
         }},
        {"and loses it", [&] { DestroyImmediate(bare->GetComponent<RectTransform>()); }},
        {"the bare object gets a rectangle",
         [&] {
             bare->AddComponent<RectTransform>()->SetSizeDelta({120, 80});
         }},
        {"and loses it again", [&] { DestroyImmediate(bare->GetComponent<RectTransform>()); }},
        {"its own object gets a plain component", [&] { go->AddComponent<Plain>(); }},
        {"and trades it for a canvas",
         [&] {
             // The same trade on the element's own object: the plain component is replaced by a
             // canvas with no measure in between.
             DestroyImmediate(go->GetComponent<Plain>());
             go->AddComponent<Canvas>();
         }},
        {"the canvas goes", [&] { DestroyImmediate(go->GetComponent<Canvas>()); }},
        {"its own object becomes a canvas", [&] { go->AddComponent<Canvas>(); }},
        {"the canvas goes again", [&] { DestroyImmediate(go->GetComponent<Canvas>()); }},
        {"back under the first parent",
         [&] { go->transform().SetParent(&wide->gameObject()->transform()); }},
        {"the parent is resized",
         [&] {
             // Neither the parent nor the components change, only the parent's size, so the
             // element must follow from 290 by 40 to 250 by 60.
             wide->SetSizeDelta({260, 70});
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply();
        Transform* p = go->transform().parent();
        RectTransform* parent = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
        EXPECT_EQ(rt->parentRectTransform(), parent);
        // The order of the choices matters: a rectangle on the direct parent comes first, then a
        // canvas on the element's own object, and the screen size is the last resort.
        Vector2 room{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        if (parent)
            room = parent->size();
        else if (Canvas* own = go->GetComponent<Canvas>())
            room = own->size();
        EXPECT_EQ(rt->size(), room - Vector2(10, 10));
        EXPECT_EQ(rt->rect().width, room.x - 10);
    }
}

// Setting anchors, size delta and anchored position at once places an element
// exactly as the three setters one after another do.
TEST_F(LayoutTest, ABoxSetAtOncePlacesAsTheThreeSettersDo) {
    struct BoxCase {
        const char* what;
        Vector2 anchorMin, anchorMax, size, position, pivot;
        // Only the last case uses it. Its z of 2 has no counterpart in the two-dimensional
        // setters, so both ways must leave it the same.
        Vector3 moveFirst;  // a move through the Transform before, when not zero
    };
    const BoxCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 60}, {10, -20}, {0.5f, 0.5f}, {}},
        {"top left", {0, 1}, {0, 1}, {33.3f, 71.7f}, {41.1f, -93.9f}, {0.5f, 0.5f}, {}},
        {"stretched", {0.1f, 0.2f}, {0.9f, 0.7f}, {-15, -7}, {3.5f, 2.25f}, {0.5f, 0.5f}, {}},
        {"pivot off centre", {1, 0}, {1, 0}, {77, 19}, {-12.5f, 8}, {0.2f, 0.9f}, {}},
        {"moved first", {0.3f, 0.6f}, {0.3f, 0.6f}, {50, 50}, {7, 9}, {0.5f, 0.5f}, {13, -4, 2}},
    };
    // Fractional offsets and uneven sizes make rounding differences between the two ways more
    // likely to show up in the exact comparisons.
    RectTransform* frame = Element("frame", root(), {17.5f, -31}, {333, 222});
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* made[2];
        for (int way = 0; way < 2; ++way) {
            GameObject* go = GameObject::Create("box", &frame->gameObject()->transform());
            RectTransform* rt = go->AddComponent<RectTransform>();
            // SetBox takes no pivot, so it is set beforehand for both ways.
            rt->SetPivot(c.pivot);
            // Comes before either way of setting the box, so that both have an earlier move
            // through the Transform to deal with.
            if (c.moveFirst != Vector3{}) go->transform().SetLocalPosition(c.moveFirst);
            if (way == 0) {
                rt->SetAnchors(c.anchorMin, c.anchorMax);
                rt->SetSizeDelta(c.size);
                rt->SetAnchoredPosition(c.position);
            } else {
                rt->SetBox(c.anchorMin, c.anchorMax, c.size, c.position);
            }
            made[way] = rt;
        }
        EXPECT_EQ(made[1]->anchorMin(), made[0]->anchorMin());
        EXPECT_EQ(made[1]->anchorMax(), made[0]->anchorMax());
        EXPECT_EQ(made[1]->sizeDelta(), made[0]->sizeDelta());
        EXPECT_EQ(made[1]->anchoredPosition(), made[0]->anchoredPosition());
        EXPECT_EQ(made[1]->transform()->localPosition(), made[0]->transform()->localPosition());
        EXPECT_EQ(made[1]->transform()->position(), made[0]->transform()->position());
        Rect a = made[0]->rect(), b = made[1]->rect();
        EXPECT_EQ(b.x, a.x);
        EXPECT_EQ(b.y, a.y);
        EXPECT_EQ(b.width, a.width);
        EXPECT_EQ(b.height, a.height);
    }
}

TEST_F(LayoutTest, TransformMovesAreTakenIntoTheAnchoredPosition) {
    RectTransform* rt = Element("coin", root(), {10, 20}, {50, 50});
    EXPECT_FLOAT_EQ(rt->transform()->position().x, 280.0f);
    // The anchor is the canvas centre at (270, 480), so this place means an anchored position of
    // (30, -80).
    rt->transform()->SetPosition({300, 400, 0});
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 30.0f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -80.0f);
    // The pass must keep the move and not put the element back where its first anchored position
    // had it.
    UI::UpdateLayout();
    EXPECT_FLOAT_EQ(rt->transform()->position().y, 400.0f);
}

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenInARowInsideThePadding) {
    RectTransform* row = Element("row", root(), {}, {300, 100});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 10, 5, 5};
    group->spacing = 5;
    group->childAlignment = TextAnchor::MiddleCenter;
    RectTransform* a = Element("a", &row->gameObject()->transform(), {}, {50, 40});
    RectTransform* b = Element("b", &row->gameObject()->transform(), {}, {60, 40});
    RectTransform* off = Element("off", &row->gameObject()->transform(), {}, {60, 40});
    // An inactive child gets no place and no spacing. If it were counted, the block would be 180
    // wide and not 115, and both visible children would shift left.
    off->gameObject()->SetActive(false);
    UI::UpdateLayout();
    // The row is 300 wide from x 120; the block of 115 is centred.
    float left = 120 + 10 + (280 - 115) / 2.0f;
    // The left edge is 130 + 82.5 = 212.5. Vertically the padding leaves 435 to 525, whose middle
    // of 480 puts a 40-high child at 460.
    ExpectRect(a->screenRect(), {left, 460, 50, 40});
    ExpectRect(b->screenRect(), {left + 55, 460, 60, 40});

    // The group now sets the widths: 280 less the spacing of 5, halved, is 137.5. Heights stay the
    // children's own, and the upper alignment puts them at 530 - 5 - 40 = 485.
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    group->childAlignment = TextAnchor::UpperLeft;
    UI::UpdateLayout();
    // Plain rectangles prefer nothing: each gets half the room left by the spacing.
    ExpectRect(a->screenRect(), {130, 485, 137.5f, 40});
    ExpectRect(b->screenRect(), {130 + 137.5f + 5, 485, 137.5f, 40});
    // The children now carry the widths the group gave them. A second pass must not take those as
    // new input and drift.
    UI::UpdateLayout();  // stable from frame to frame
    ExpectRect(b->screenRect(), {130 + 137.5f + 5, 485, 137.5f, 40});
}

TEST_F(LayoutTest, VerticalGroupWithFitterGrowsToItsChildren) {
    RectTransform* list = Element("list", root(), {}, {200, 10});
    // The pivot at the top edge keeps that edge at y 480, so the list grows downwards only.
    list->SetPivot({0.5f, 1});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->padding = {0, 0, 20, 20};
    auto* fitter = list->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* rows[3];
    for (int i = 0; i < 3; ++i)
        rows[i] = Element("row", &list->gameObject()->transform(), {}, {200, 50});
    for (int i = 0; i < 3; ++i)
        rows[i]->gameObject()->AddComponent<LayoutElement>()->preferredHeight = i == 1 ? 80 : 50;
    // Makes the group give each row its preferred height, which raises the middle row from 50 to
    // 80. The fitter then sizes the list to the rows plus padding and spacing, 240 in all.
    group->childControlHeight = true;
    UI::UpdateLayout();
    EXPECT_FLOAT_EQ(list->size().y, 20 + 50 + 10 + 80 + 10 + 50 + 20);
    float top = 480;
    ExpectRect(rows[0]->screenRect(), {170, top - 20 - 50, 200, 50});
    // The top padding, the first row and one gap come before it: 20 + 50 + 10 = 80. For the last
    // row another 80 + 10 makes 170.
    ExpectRect(rows[1]->screenRect(), {170, top - 80 - 80, 200, 80});
    ExpectRect(rows[2]->screenRect(), {170, top - 170 - 50, 200, 50});
}

TEST_F(LayoutTest, GridFillsRowsOfFixedColumns) {
    RectTransform* grid = Element("grid", root(), {}, {400, 400});
    auto* layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
    layout->cellSize = {100, 80};
    layout->spacing = {10, 20};
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 3;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(Element("cell", &grid->gameObject()->transform(), {}, {10, 10}));
    UI::UpdateLayout();
    int columns, rows;
    // Fills both numbers through its arguments. Seven cells in three columns need a third row that
    // holds a single cell.
    layout->GridShape(7, columns, rows);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(rows, 3);
    // Grid corner at (70, 680): cell 4 is row 1, column 1.
    ExpectRect(cells[4]->screenRect(), {70 + 110, 680 - 100 - 80, 100, 80});
    ExpectRect(cells[6]->screenRect(), {70, 680 - 200 - 80, 100, 80});
    // Axis 1 is the height: three rows and the two gaps between them, 280.
    EXPECT_FLOAT_EQ(layout->PreferredSize(1), 3 * 80 + 2 * 20);

    // The order now runs from the right, so the first cell goes to the third column at 70 + 2 *
    // 110 = 290. The block of columns stays at the grid's left edge and does not move to its right
    // one.
    layout->startCorner = GridLayoutGroup::Corner::UpperRight;
    UI::UpdateLayout();
    ExpectRect(cells[0]->screenRect(), {70 + 220, 600, 100, 80});
}

TEST_F(LayoutTest, RowSizesTextToItsPreferredWidth) {
    RectTransform* row = Element("row", root(), {}, {500, 60});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->childControlWidth = true;
    RectTransform* label = Element("label", &row->gameObject()->transform(), {}, {10, 60});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetText("Calorie Dash");
    UI::UpdateLayout();
    // Rules out a width of zero, with which the comparison below could hold without any text
    // having been measured.
    ASSERT_GT(text->preferredWidth(), 0.0f);
    EXPECT_NEAR(label->size().x, text->preferredWidth(), 1e-3f);
}

// The pass hands each element its parent's rectangle on the way down; a
// deep tree with a fitter, a group and a plain object between rectangles must
// stand exactly where each element's own measurement up to the canvas puts it.
TEST_F(LayoutTest, OnePassPlacesADeepTreeAsEachElementMeasuresItself) {
    RectTransform* frame = Element("frame", root(), {3, 5}, {500, 900});
    RectTransform* panel =
        Element("panel", &frame->gameObject()->transform(), {15, -25}, {-60, -120});
    panel->SetAnchors({0, 0}, {1, 1});
    // The panel is stretched across its frame, yet its width is fitted to the column's preferred
    // width, so its final size comes from both its anchors and its children.
    auto* fitter = panel->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* column = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->padding = {7, 9, 11, 13};
    column->spacing = 3;
    std::vector<RectTransform*> all{frame, panel};
    for (int i = 0; i < 3; ++i) {
        RectTransform* row = Element("row", &panel->gameObject()->transform(), {}, {140, 30});
        all.push_back(row);
        RectTransform* cell = Element("cell", &row->gameObject()->transform(), {4, 2}, {-10, 6});
        // The left anchor moves from 0 to 0.1 to 0.2, so the three branches have cells of
        // different widths and a rectangle handed down to the wrong branch would show.
        cell->SetAnchors({0.1f * i, 0.25f}, {0.9f, 0.75f});
        cell->SetPivot({0.3f, 0.8f});
        all.push_back(cell);
        // A plain object between rectangles: its child measures from the canvas.
        GameObject* plain = GameObject::Create("plain", &cell->gameObject()->transform());
        RectTransform* loose = Element("loose", &plain->transform(), {-5, 9}, {20, 20});
        loose->SetAnchors({0.5f, 0}, {1, 0.5f});
        all.push_back(loose);
        all.push_back(Element("leaf", &loose->gameObject()->transform(), {1, 1}, {-2, -3}));
    }
    UI::UpdateLayout();
    for (RectTransform* rt : all) {
        SCOPED_TRACE(rt->gameObject()->name());
        // Read before Sync, which makes the element work out its place by itself. Reading it
        // afterwards would compare that result with itself.
        Vector3 placed = rt->transform()->localPosition();
        Rect measured = rt->rect();
        rt->Sync();
        EXPECT_EQ(rt->transform()->localPosition(), placed);
        // Measures once more with the parent's rectangle passed in, which has to agree exactly
        // with what rect() gave before Sync.
        Rect again = rt->RectIn(rt->parentRect());
        EXPECT_EQ(again.x, measured.x);
        EXPECT_EQ(again.width, measured.width);
        EXPECT_EQ(again.height, measured.height);
    }
}

}  // namespace
}  // namespace uitest
