/*
 * Moves a content rectangle within a view as the pointer drags it, then lets it glide, spring back
 * or stop at the edges. The drag handlers set the position from where the drag began; LateUpdate
 * measures the speed during the drag, applies it after release and reports changes through
 * onValueChanged. Both rely on CalculateOffset, which gives the push needed to make the content
 * cover the view again. Bounds and cursor are measured in the viewport's space, so they can be
 * compared directly.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/time.h"

namespace engine {

namespace {
// Damps a pull past the edge so that it approaches the view size but never reaches it: with a view
// of 100, a pull of 100 shows about 35.5. The sign of the pull is kept.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}
float& At(Vector2& v, int axis) {
    return axis ? v.y : v.x;
}
float At(const Vector2& v, int axis) {
    return axis ? v.y : v.x;
}
}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return rectTransform();
}

bool ScrollRect::LocalCursor(Vector2 screen, Vector2& local) const {
    RectTransform* v = viewport();
    return v && v->ScreenPointToLocal(screen, local);
}

ScrollRect::Box ScrollRect::ViewBounds() const {
    RectTransform* v = viewport();
    if (!v) return {};
    Rect r = v->rect();
    return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    // The box starts inside out, so the first corner sets both ends.
    Box b{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (Vector3 w : corners) {
        Vector2 l;
        if (!v->ScreenPointToLocal({w.x, w.y}, l)) return {};
        b.min = {std::min(b.min.x, l.x), std::min(b.min.y, l.y)};
        b.max = {std::max(b.max.x, l.x), std::max(b.max.y, l.y)};
    }
    // Content smaller than the view counts as the view's size, placed by its pivot.
    Box view = ViewBounds();
    Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float diff = At(view.size(), axis) - At(b.size(), axis);
        // The missing length is split by the pivot. For a view 100 high, content 60 high and pivot
        // y 1, the bottom drops by 40 and the top stays, so there is no hidden length to scroll.
        if (diff > 0) {
            At(b.min, axis) -= diff * At(pivot, axis);
            At(b.max, axis) += diff * (1.0f - At(pivot, axis));
        }
    }
    return b;
}

// `delta` is a move not made yet, so a position can be tested before it is written. If it leaves
// the content's left edge 15 right of the view's, offset.x is -15. An axis that does not scroll
// gets 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Box view = ViewBounds(), content = ContentBounds();
    Vector2 min = content.min + delta, max = content.max + delta;
    if (horizontal) {
        if (min.x > view.min.x)
            offset.x = view.min.x - min.x;
        else if (max.x < view.max.x)
            offset.x = view.max.x - max.x;
    }
    if (vertical) {
        if (max.y < view.max.y)
            offset.y = view.max.y - max.y;
        else if (min.y > view.min.y)
            offset.y = view.min.y - min.y;
    }
    return offset;
}

// An axis that does not scroll keeps its current value, whatever the caller computed for it.
void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content_.get();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    if (!horizontal) p.x = current.x;
    if (!vertical) p.y = current.y;
    if (p != current) c->SetAnchoredPosition(p);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content_) return;
    // If the cursor cannot be mapped into the view, no new drag starts.
    if (!LocalCursor(e.position, pointerStart_)) return;
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content_) return;
    Vector2 cursor;
    if (!LocalCursor(e.position, cursor)) return;
    // Measuring from the start of the drag avoids summing up errors and lets the content return
    // exactly with the pointer.
    Vector2 position = contentStart_ + (cursor - pointerStart_);
    // CalculateOffset counts from where the content is now, so the wanted position is passed as a
    // difference.
    Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    // The position is at the edge by now, and Elastic gives back the damped part of the pull. With
    // a view of 100, an offset of -100 leaves the content about 35.5 past the edge.
    if (movementType == MovementType::Elastic) {
        Box view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0)
                At(position, axis) -= RubberDelta(At(offset, axis), At(view.size(), axis));
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept, so LateUpdate can carry the movement on.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    // Clearing the speed keeps an old glide from resuming when the component is enabled again.
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    // Unscaled time keeps scrolling independent of the game's time scale.
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (dt > 0 && !dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = At(velocity_, axis);
            // The spring takes precedence over the glide. SmoothDamp updates `v` through the
            // reference, so the release speed flows into the return.
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float p = At(position, axis);
                At(position, axis) =
                    Mathf::SmoothDamp(p, p + At(offset, axis), v, elasticity, dt, INFINITY);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The rate is the fraction of speed left after one second, whatever the frame
                // rate: 0.25 leaves half after half a second. Speeds below 1 are cut to 0 so the
                // glide ends.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                At(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The position is tested before it is written, so clamped content does not show past
            // the edge.
            Vector2 o = CalculateOffset(position - c->anchoredPosition());
            position += o;
            // Against an edge the content stops.
            if (o.x != 0) velocity_.x = 0;
            if (o.y != 0) velocity_.y = 0;
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // prevPosition_ still holds the last recorded position here, so this has to come before
        // the update below. Blending evens out jumps between frames.
        Vector2 now = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, now, dt * 10.0f);
    }
    Box view = ViewBounds(), content = ContentBounds();
    Vector2 position = c->anchoredPosition();
    if (!hasPrev_ || view != prevView_ || content != prevContent_ || position != prevPosition_) {
        // The first pass only records the state and reports nothing. Later the state is stored
        // before the callback runs, so a move made by a listener is noticed on the next pass.
        bool report = hasPrev_;
        prevView_ = view;
        prevContent_ = content;
        prevPosition_ = position;
        hasPrev_ = true;
        if (report) onValueChanged(normalizedPosition());
    }
}

// 0 means the left or bottom edges meet, 1 the right or top ones. A view of 100 starting at 0 over
// content of 300 starting at -50 gives 50 / 200, or 0.25.
Vector2 ScrollRect::normalizedPosition() const {
    Box view = ViewBounds(), content = ContentBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = At(content.size(), axis) - At(view.size(), axis);
        // With nothing hidden the division has no meaning, so the result is 0 or 1 by which
        // minimum is lower.
        if (std::fabs(hidden) < 1e-4f)
            At(out, axis) = At(view.min, axis) > At(content.min, axis) ? 1.0f : 0.0f;
        else
            At(out, axis) = (At(view.min, axis) - At(content.min, axis)) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

// Inverts normalizedPosition: 0.25 with 200 hidden puts the content's minimum 50 below the view's.
// It writes the position directly, so it also moves an axis that dragging leaves alone.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content_.get();
    if (!c) return;
    Box view = ViewBounds(), content = ContentBounds();
    float hidden = At(content.size(), axis) - At(view.size(), axis);
    float wantedMin = At(view.min, axis) - value * hidden;
    float delta = wantedMin - At(content.min, axis);
    Vector2 position = c->anchoredPosition();
    At(position, axis) += delta;
    if (std::fabs(delta) > 0.001f) c->SetAnchoredPosition(position);
}

// Only the two object references go through the map; drag and speed state stay as they are.
void ScrollRect::RemapReferences(const CloneMap& map) {
    content_ = Ref<RectTransform>(map.Remap(content_.get()));
    viewport_ = Ref<RectTransform>(map.Remap(viewport_.get()));
}

}  // namespace engine
