#pragma once
// The placement of a user-interface element: anchors in its parent's
// rectangle, a pivot, an anchored position and a size delta.
//
// Placement lives here. The object's Transform is kept in step: its local
// position is the pivot's place in the parent's rectangle space, and a root
// canvas places itself at the screen centre scaled by its scale factor, so
// under a canvas world space is screen pixels (origin bottom-left, y up);
// a world-space canvas keeps the Transform the game gives it instead.
// Rotation and scale stay on the Transform. A move made through the Transform
// (SetPosition, a tween of the transform) is taken back into the anchored
// position the next time the rectangle is read or laid out.

#include <cstdint>
#include <memory>

#include "engine/core/object.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
  public:
    enum class Axis { Horizontal, Vertical };

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<RectTransform>(*this);
    }
    void Awake() override { Sync(); }

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
    void SetAnchoredY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }
    void SetSizeDelta(Vector2 v);
    // Anchors, size delta and anchored position at once: one placement (a
    // measure up to the canvas) instead of one for each of the three setters.
    void SetBox(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchoredPosition);
    // Sets the size along one axis whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors at the parent's corners, no margins: fills the parent.
    void Stretch();

    // The rectangle in the element's own space (the pivot at the origin).
    Rect rect() const;
    Vector2 size() const;
    // The rectangle the anchors refer to: the parent's, or for a root the
    // canvas (screen size over the scale factor; an empty one at the origin
    // for a world-space canvas) or else the screen.
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The screen-space box around the corners.
    Rect screenRect() const;
    // The screen point in the element's own space; false when the element's
    // plane cannot be inverted (a zero scale).
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // Writes the placement into the Transform; the layout pass calls it.
    void Sync();
    // The same for an element whose parent's rectangle is already known: the
    // layout pass walks down from the root and hands it to each child, rather
    // than have every child measure its way up to the canvas again.
    void SyncIn(Rect parent);
    Rect RectIn(Rect parent) const;

  private:
    void AdoptTransformMove() const;
    void Place(Rect parent);
    Vector2 SizeIn(Rect parent) const;

    // The parent's RectTransform and the object's own Canvas, looked up by
    // every measure and placement (each a walk over an object's components):
    // kept until an object's token ends anywhere, the object changes parent,
    // or a component is attached to it or its parent. Those last two are
    // checked only once some transform has changed parent or some component
    // has been attached, anywhere, so that checking them mostly reads no other
    // object. A copy starts without them.
    struct Lookups {
        uint64_t reparented = 0, ended = 0, attached = 0;
        RectTransform* parentRect = nullptr;
        Canvas* canvas = nullptr;
        // The parent, and how many components this object and it had, when
        // looked at.
        const Transform* parent = nullptr;
        std::size_t ownComponents = 0, parentComponents = 0;
        bool valid = false;
        Lookups() = default;
        Lookups(const Lookups&) {}
        Lookups& operator=(const Lookups&) {
            valid = false;
            return *this;
        }
    };
    // Asked several times for each element a screen measures: the check that
    // nothing changed anywhere stays inline, the rest is out of line.
    const Lookups& Look() const {
        if (seen_.valid && seen_.reparented == Transform::parentChanges() &&
            seen_.ended == Object::tokensExpired() &&
            seen_.attached == GameObject::componentsAttached())
            return seen_;
        return Relook();
    }
    const Lookups& Relook() const;
    mutable Lookups seen_;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    // The local position last written into the Transform.
    mutable Vector2 written_;
    mutable bool hasWritten_ = false;
};

}  // namespace engine
