#pragma once
// Layout groups place their active children in a row, a column or a grid;
// a ContentSizeFitter sizes its own rectangle to what its layout group (or
// text) prefers; a LayoutElement overrides a child's sizes. They run in the
// layout pass before events and before drawing (UI::UpdateLayout), top down.
//
// Rows and columns keep each child's own size unless childControlWidth /
// childControlHeight is set (then the child gets its preferred size, plus
// a share of the spare room when childForceExpand* is set or it has a
// flexible size; a plain rectangle prefers 0, a LayoutElement or a Text
// says more). Children are placed from the group's top-left corner,
// inside the padding, with the block aligned by childAlignment.

#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"

namespace engine {

class LayoutElement : public UIBehaviour {
  public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<LayoutElement>(*this);
    }
    // Negative: not set.
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    bool ignoreLayout = false;
};

class LayoutGroup : public UIBehaviour {
  public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now.
    virtual void Arrange() = 0;
    // The size the group needs along an axis (0 horizontal, 1 vertical).
    virtual float PreferredSize(int axis) const = 0;

  protected:
    std::vector<RectTransform*> LayoutChildren() const;
    // Puts a child's rectangle with its bottom-left corner at `min` (in the
    // group's rectangle space) and the given size.
    void Place(RectTransform* child, Vector2 min, Vector2 size) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = false, childForceExpandHeight = false;
    bool reverseArrangement = false;

    void Arrange() override;
    float PreferredSize(int axis) const override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}
    float ChildSize(RectTransform* child, int axis) const;

  private:
    int axis_;  // 0: a row, 1: a column
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<HorizontalLayoutGroup>(*this);
    }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<VerticalLayoutGroup>(*this);
    }
};

// Cells of one size in rows (startAxis Horizontal) or columns, from a corner.
class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<GridLayoutGroup>(*this);
    }

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Arrange() override;
    float PreferredSize(int axis) const override;
    // Columns and rows for a number of children at the current width/height.
    void GridShape(int count, int& columns, int& rows) const;
};

class ContentSizeFitter : public UIBehaviour {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<ContentSizeFitter>(*this);
    }
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fit();
};

namespace LayoutUtility {
// What an element prefers along an axis: its LayoutElement, else its layout
// group, else its text, else its minimum (0 unless a LayoutElement sets it).
float GetPreferredSize(const RectTransform& rt, int axis);
float GetMinSize(const RectTransform& rt, int axis);
float GetFlexibleSize(const RectTransform& rt, int axis);
}  // namespace LayoutUtility

}  // namespace engine
