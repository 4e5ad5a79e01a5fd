/*
 * Computes where the children of rows, columns and grids go, and resizes a rectangle to what its
 * contents ask for. An Arrange call collects children through LayoutChildren, works out a size and
 * bottom-left corner for each in the group's own space, and passes both to Place, which turns them
 * into anchors, size delta and anchored position. The size queries and the PreferredSize methods
 * call each other, so a nested group's wish is worked out from its descendants on demand and
 * nothing is cached. Arrange reads the group's rectangle as it stands, so a Fit on the same object
 * has to run first for its new size to count.
 */
#include "engine/ui/layout_group.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/text.h"

namespace engine {

// Nothing of these runs in the fixed step, update or late update.
[[maybe_unused]] const bool kQuietLayoutElement = Runtime::DeclareQuiet(typeid(LayoutElement));
[[maybe_unused]] const bool kQuietHorizontalLayoutGroup =
    Runtime::DeclareQuiet(typeid(HorizontalLayoutGroup));
[[maybe_unused]] const bool kQuietVerticalLayoutGroup =
    Runtime::DeclareQuiet(typeid(VerticalLayoutGroup));
[[maybe_unused]] const bool kQuietGridLayoutGroup = Runtime::DeclareQuiet(typeid(GridLayoutGroup));
[[maybe_unused]] const bool kQuietContentSizeFitter =
    Runtime::DeclareQuiet(typeid(ContentSizeFitter));

namespace {
float Axis(Vector2 v, int axis) {
    return axis ? v.y : v.x;
}
// The inverse of Axis: MakeAxis(30, 80, 1) puts the primary 30 in y and gives {80, 30}.
Vector2 MakeAxis(float primary, float secondary, int axis) {
    return axis ? Vector2{secondary, primary} : Vector2{primary, secondary};
}
}  // namespace

namespace LayoutUtility {

float GetPreferredSize(const RectTransform& rt, int axis) {
    if (auto* e = rt.GetComponent<LayoutElement>()) {
        float p = axis ? e->preferredHeight : e->preferredWidth;
        // A set preference never falls below the minimum: preferred 20 with minimum 50 gives 50.
        if (p >= 0) return std::max(p, GetMinSize(rt, axis));
    }
    // This recurses through nested groups. A disabled group is passed over, so the text or the
    // minimum decides instead.
    if (auto* g = rt.GetComponent<LayoutGroup>(); g && g->enabled()) return g->PreferredSize(axis);
    if (auto* t = rt.GetComponent<Text>(); t && t->enabled())
        return axis ? t->preferredHeight() : t->preferredWidth();
    // A plain rectangle asks for nothing: a controlling group gives it only
    // its minimum and its share of the spare room.
    return GetMinSize(rt, axis);
}

float GetMinSize(const RectTransform& rt, int axis) {
    if (auto* e = rt.GetComponent<LayoutElement>()) {
        float m = axis ? e->minHeight : e->minWidth;
        // Zero counts as set; only a negative value falls through to the default.
        if (m >= 0) return m;
    }
    return 0;
}

// The result is a weight for dividing spare room, not a length.
float GetFlexibleSize(const RectTransform& rt, int axis) {
    if (auto* e = rt.GetComponent<LayoutElement>()) {
        float f = axis ? e->flexibleHeight : e->flexibleWidth;
        if (f >= 0) return f;
    }
    return 0;
}

}  // namespace LayoutUtility

// The result keeps the order of the Transform's children, which is the order in which the groups
// fill their places.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        if (!go->activeSelf()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        // A disabled LayoutElement does not exclude its object, even with ignoreLayout set.
        if (auto* e = go->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout)
            continue;
        out.push_back(rt);
    }
    return out;
}

// The anchored position runs from the group's top-left corner to the child's pivot, so the corner
// in `min` is first moved to the pivot. For a centred 200 by 100 group the top-left is (-100, 50);
// a 40 by 20 child with a centred pivot and min (-100, 30) has its pivot at (-80, 40) and gets the
// anchored position (20, -10).
void LayoutGroup::Place(RectTransform* child, Vector2 min, Vector2 size) const {
    Rect parent = rectTransform()->rect();
    Vector2 pivot = child->pivot();
    // Anchored at the group's top-left corner, as a fixed size.
    child->SetAnchors({0, 1}, {0, 1});
    // With both anchors on one point the parent's size adds nothing, so the delta is the whole
    // size.
    child->SetSizeDelta(size);
    Vector2 pivotAt{min.x + size.x * pivot.x, min.y + size.y * pivot.y};
    child->SetAnchoredPosition(pivotAt - Vector2{parent.x, parent.yMax()});
}

float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform* child, int axis) const {
    bool control = axis ? childControlHeight : childControlWidth;
    return control ? LayoutUtility::GetPreferredSize(*child, axis) : Axis(child->size(), axis);
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
    std::vector<RectTransform*> children = LayoutChildren();
    float pad = axis ? padding.top + padding.bottom : padding.left + padding.right;
    float total = 0;
    for (RectTransform* c : children) {
        float s = ChildSize(c, axis);
        // Sizes add up along the group's own axis, and the largest one counts across it. A row of
        // 50 and 70 with spacing 10 and padding 5 on each side prefers 140.
        total = axis == axis_ ? total + s : std::max(total, s);
    }
    // The empty check matters because size() is unsigned and subtracting 1 from zero would wrap.
    if (axis == axis_ && !children.empty()) total += spacing * (children.size() - 1);
    return total + pad;
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    RectTransform* self = rectTransform();
    if (!self) return;
    std::vector<RectTransform*> children = LayoutChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    // Leaving here also protects the gap count below, which subtracts 1 from an unsigned size.
    if (children.empty()) return;
    const int main = axis_, cross = 1 - axis_;
    Rect r = self->rect();
    Rect inner{r.x + padding.left, r.y + padding.bottom, r.width - padding.left - padding.right,
               r.height - padding.top - padding.bottom};
    float innerMain = main ? inner.height : inner.width;
    float innerCross = main ? inner.width : inner.height;
    bool controlMain = main ? childControlHeight : childControlWidth;
    bool controlCross = cross ? childControlHeight : childControlWidth;
    bool expandMain = main ? childForceExpandHeight : childForceExpandWidth;
    bool expandCross = cross ? childForceExpandHeight : childForceExpandWidth;

    std::vector<float> sizes;
    float used = spacing * (children.size() - 1), flexTotal = 0;
    for (RectTransform* c : children) {
        sizes.push_back(ChildSize(c, main));
        used += sizes.back();
        float flex = LayoutUtility::GetFlexibleSize(*c, main);
        // Forced expansion gives a child a weight of at least 1. Without control of the main axis
        // the total stays 0, so the growth step is skipped and children keep their own sizes.
        flexTotal += controlMain ? std::max(flex, expandMain ? 1.0f : 0.0f) : 0.0f;
    }
    // Children that do not fit are not shrunk: spare stops at 0 and the line runs past the far
    // edge, whatever the alignment.
    float spare = std::max(innerMain - used, 0.0f);
    if (flexTotal > 0) {
        for (size_t i = 0; i < children.size(); ++i) {
            float flex = std::max(LayoutUtility::GetFlexibleSize(*children[i], main),
                                  expandMain ? 1.0f : 0.0f);
            // Spare room is shared by weight. In 300 units without spacing, children of 50 and 100
            // with weights 1 and 2 split the spare 150 as 50 and 100, and end at 100 and 200.
            sizes[i] += spare * flex / flexTotal;
        }
        used += spare;
        // The children now fill the line, so alignment along it must have nothing left to shift.
        spare = 0;
    }
    // Rows run left to right, columns top to bottom.
    float alignMain = main ? 1.0f - AnchorY(childAlignment) : AnchorX(childAlignment);
    // The cross offset is measured from the lower or left edge, so AnchorY is used as it is; the
    // column cursor counts down from the top and needs it flipped.
    float alignCross = cross ? AnchorY(childAlignment) : AnchorX(childAlignment);
    float cursor = spare * alignMain;
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        float crossSize =
            controlCross
                ? (expandCross ? innerCross
                               : std::min(LayoutUtility::GetPreferredSize(*c, cross), innerCross))
                : Axis(c->size(), cross);
        float crossMin = (main ? inner.x : inner.y) + (innerCross - crossSize) * alignCross;
        // Place takes the bottom edge, so a column subtracts the child's own height as well as the
        // cursor from the top.
        Vector2 min = main ? Vector2{crossMin, inner.yMax() - cursor - sizes[i]}
                           : Vector2{inner.x + cursor, crossMin};
        Place(c, min, MakeAxis(sizes[i], crossSize, main));
        cursor += sizes[i] + spacing;
    }
}

void GridLayoutGroup::GridShape(int count, int& columns, int& rows) const {
    columns = rows = 1;
    // An empty grid keeps the 1 by 1 shape, so its preferred size is one cell plus the padding.
    if (count <= 0) return;
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(constraintCount, 1);
        // Rounds up so that a partial row counts: 7 children in 3 columns need 3 rows.
        rows = (count + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(constraintCount, 1);
        columns = (count + rows - 1) / rows;
    } else {
        RectTransform* self = rectTransform();
        float width = self ? self->rect().width - padding.left - padding.right : cellSize.x;
        // One spacing is added to the width because n cells have only n - 1 gaps: 320 units hold
        // three cells of 100 with gaps of 10, as 330 / 110 is 3. The small extra keeps rounding
        // error from losing a column on an exact fit.
        columns = std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) /
                                                          (cellSize.x + spacing.x))));
        // Unused columns would widen the block and throw off its alignment.
        columns = std::min(columns, count);
        rows = (count + columns - 1) / columns;
    }
}

// With the Flexible constraint both results depend on the current width, because GridShape reads
// it.
float GridLayoutGroup::PreferredSize(int axis) const {
    int columns, rows;
    GridShape(static_cast<int>(LayoutChildren().size()), columns, rows);
    if (axis == 0)
        return padding.left + padding.right + columns * cellSize.x +
               std::max(columns - 1, 0) * spacing.x;
    return padding.top + padding.bottom + rows * cellSize.y + std::max(rows - 1, 0) * spacing.y;
}

void GridLayoutGroup::Arrange() {
    RectTransform* self = rectTransform();
    if (!self) return;
    std::vector<RectTransform*> children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns, rows;
    GridShape(n, columns, rows);
    Rect r = self->rect();
    Rect inner{r.x + padding.left, r.y + padding.bottom, r.width - padding.left - padding.right,
               r.height - padding.top - padding.bottom};
    float blockW = columns * cellSize.x + (columns - 1) * spacing.x;
    float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    float left = inner.x + (inner.width - blockW) * AnchorX(childAlignment);
    float top = inner.yMax() - (inner.height - blockH) * (1.0f - AnchorY(childAlignment));
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // Horizontal fills a row before the next, Vertical a column. In 3 columns and 2 rows,
        // index 4 lands in column 1, row 1 or in column 2, row 0.
        int col = startAxis == Axis::Horizontal ? i % columns : i / rows;
        int row = startAxis == Axis::Horizontal ? i / columns : i % rows;
        // Mirroring the index moves the start to the other side, so a partial row leaves its gap
        // on the left.
        if (fromRight) col = columns - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        Vector2 min{left + col * (cellSize.x + spacing.x),
                    top - row * (cellSize.y + spacing.y) - cellSize.y};
        Place(children[i], min, cellSize);
    }
}

void ContentSizeFitter::Fit() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    FitMode modes[2] = {horizontalFit, verticalFit};
    // Width comes first because the preferred height of a flexible grid depends on the width just
    // set.
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) continue;
        float size = modes[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                     : LayoutUtility::GetPreferredSize(*rt, axis);
        auto a = axis ? RectTransform::Axis::Vertical : RectTransform::Axis::Horizontal;
        // The tolerance keeps an already fitting rectangle from being written again over rounding
        // noise.
        if (std::fabs(Axis(rt->size(), axis) - size) > 1e-4f)
            rt->SetSizeWithCurrentAnchors(a, size);
    }
}

}  // namespace engine
