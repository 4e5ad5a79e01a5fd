/*
 * Keeps a value within a range and shows it by moving the anchors of a fill and a handle. Pointer
 * input becomes a fraction along the track, then a value, and ends in the same setter that code
 * uses. That setter refreshes the visuals before it notifies listeners.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/runtime.h"

namespace engine {

// Nothing of these runs in the fixed step, update or late update.
[[maybe_unused]] const bool kQuietSlider = Runtime::DeclareQuiet(typeid(Slider));

float Slider::normalizedValue() const {
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::Lerp(min_, max_, t));
}

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = std::max(min, max);
    // Fits the current value to the new range and notifies if that changes it: 8 becomes 5 when
    // the range shrinks to 0..5.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fill_ = Ref<RectTransform>(r);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handle_ = Ref<RectTransform>(r);
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    v = Mathf::Clamp(v, min_, max_);
    if (wholeNumbers_) v = std::round(v);
    if (v == value_) {
        // An unchanged value can still need new anchors, since the range may have moved around it.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged(value_);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    int axis = vertical() ? 1 : 0;
    if (RectTransform* f = fill_.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // A reversed fill grows from the far end: at t = 0.25 its anchors span 0.75 to 1 instead
        // of 0 to 0.25.
        if (reversed())
            (axis ? lo.y : lo.x) = 1.0f - t;
        else
            (axis ? hi.y : hi.x) = t;
        f->SetAnchors(lo, hi);
    }
    if (RectTransform* h = handle_.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // Both anchors meet at one point along the slider's axis and stay stretched across it.
        float at = reversed() ? 1.0f - t : t;
        (axis ? lo.y : lo.x) = at;
        (axis ? hi.y : hi.x) = at;
        h->SetAnchors(lo, hi);
    }
}

void Slider::MoveTo(Vector2 screen) {
    // The track: the fill's (or handle's) parent, else the slider itself.
    RectTransform* track = nullptr;
    // Anchors are fractions of the parent's rectangle, so measuring the pointer against that same
    // parent puts the fill's edge under it.
    if (RectTransform* f = fill_.get()) track = f->parentRectTransform();
    if (!track)
        if (RectTransform* h = handle_.get()) track = h->parentRectTransform();
    if (!track) track = rectTransform();
    Vector2 local;
    if (!track || !track->ScreenPointToLocal(screen, local)) return;
    Rect r = track->rect();
    // A track without length yields 0 instead of a division by zero. On a track from -50, 200
    // wide, a pointer at 0 gives 0.25, which reversed becomes 0.75.
    float t = vertical() ? (r.height > 0 ? (local.y - r.y) / r.height : 0)
                         : (r.width > 0 ? (local.x - r.x) / r.width : 0);
    t = Mathf::Clamp01(t);
    SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    e.useDragThreshold = false;
    MoveTo(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    // Asked on each drag, because the slider may be switched off while held.
    if (IsInteractable()) MoveTo(e.position);
}

void Slider::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    fill_ = Ref<RectTransform>(map.Remap(fill_.get()));
    handle_ = Ref<RectTransform>(map.Remap(handle_.get()));
}

}  // namespace engine
