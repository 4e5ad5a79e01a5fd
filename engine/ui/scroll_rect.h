#pragma once
// A scroll area: a content rectangle moved by drags inside a viewport,
// carried on by inertia after release (slowing by the deceleration rate, a
// fraction of speed kept per second), held inside the viewport either
// elastically (springs back) or strictly (clamped). Its children are
// clipped to the viewport.
//
// Positions are the content's anchored position; the normalised position
// runs 0..1 from the content's left (bottom) edge at the viewport's left
// (bottom) edge to its right (top) edge at the viewport's right (top) edge.

#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ScrollRect : public UIBehaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<ScrollRect>(*this);
    }

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* c) { content_ = Ref<RectTransform>(c); }
    // The visible area; the scroll area's own rectangle when none is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* v) { viewport_ = Ref<RectTransform>(v); }

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes to bring the content back
    bool inertia = true;
    float decelerationRate = 0.135f;
    bool clipContent = true;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

    UIEvent<Vector2> onValueChanged;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    struct Box {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Box&) const = default;
    };
    Box ViewBounds() const;
    Box ContentBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 p);
    void SetNormalizedAxis(float value, int axis);
    bool LocalCursor(Vector2 screen, Vector2& local) const;

    Ref<RectTransform> content_, viewport_;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_, contentStart_;
    Vector2 prevPosition_;
    Box prevView_, prevContent_;
    bool hasPrev_ = false;
};

// Clips the children of its object to its rectangle.
class RectMask : public UIBehaviour {
  public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<RectMask>(*this); }
};

}  // namespace engine
