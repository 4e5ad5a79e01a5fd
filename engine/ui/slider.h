#pragma once
// A slider: a value between a minimum and a maximum shown by a fill
// rectangle (its anchors stretch to the value) and an optional handle. A
// press or a drag on the slider moves the value to the pointer.

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Slider : public Selectable, public IDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Slider>(*this); }

    float value() const { return value_; }
    // Clamps (and rounds with wholeNumbers), then raises onValueChanged if it changed.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetRange(float min, float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    RectTransform* fillRect() const { return fill_.get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return handle_.get(); }
    void SetHandleRect(RectTransform* r);

    UIEvent<float> onValueChanged;

    void Awake() override { UpdateVisuals(); }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void RemapReferences(const CloneMap& map) override;

  private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void MoveTo(Vector2 screen);
    bool vertical() const {
        return direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    }
    bool reversed() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }

    float value_ = 0, min_ = 0, max_ = 1;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fill_, handle_;
};

}  // namespace engine
