#include "engine/ui/rect_transform.h"
#include "engine/core/runtime.h"

#include "engine/core/screen.h"
#include "engine/ui/canvas.h"

namespace engine {

// Nothing of these runs in the fixed step, update or late update.
[[maybe_unused]] const bool kQuietRectTransform = Runtime::DeclareQuiet(typeid(RectTransform));

Vector2 RectTransform::anchoredPosition() const {
    AdoptTransformMove();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin_ = v;
    Sync();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax_ = v;
    Sync();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Sync();
}
void RectTransform::SetPivot(Vector2 v) {
    pivot_ = v;
    Sync();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    // An outside move is absorbed before the assignment; otherwise Sync would find it still
    // pending and add it to the new value.
    AdoptTransformMove();
    anchoredPosition_ = v;
    Sync();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    Sync();
}

void RectTransform::SetBox(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta,
                           Vector2 anchoredPosition) {
    AdoptTransformMove();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    sizeDelta_ = sizeDelta;
    anchoredPosition_ = anchoredPosition;
    Sync();
}

// Solves the formula in size() for the delta. In a parent 400 wide with anchors at 0 and 0.5, a
// width of 250 needs a delta of 50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect p = parentRect();
    if (axis == Axis::Horizontal)
        sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * p.width;
    else
        sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * p.height;
    Sync();
}

void RectTransform::Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    AdoptTransformMove();
    anchoredPosition_ = {0, 0};
    Sync();
}

const RectTransform::Lookups& RectTransform::Relook() const {
    const uint64_t reparented = Transform::parentChanges();
    const uint64_t ended = Object::tokensExpired();
    const uint64_t attached = GameObject::componentsAttached();
    const Transform* p = transform()->parent();
    if (seen_.valid && seen_.ended == ended) {
        // While a screen is built, nearly every step creates an object under
        // another or attaches a component somewhere; only a new parent or a
        // component added to this object or its parent can change the answers.
        // Components leave only by ending, and no object ends while its token
        // holds, so with no token ended the same parent and counts are the
        // same lists.
        if (p == seen_.parent && gameObject()->components().size() == seen_.ownComponents &&
            (p ? p->gameObject()->components().size() : 0) == seen_.parentComponents) {
            seen_.reparented = reparented;
            seen_.attached = attached;
            return seen_;
        }
    }
    seen_.reparented = reparented;
    seen_.ended = ended;
    seen_.attached = attached;
    seen_.parent = p;
    seen_.parentRect = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
    seen_.canvas = GetComponent<Canvas>();
    seen_.ownComponents = gameObject()->components().size();
    seen_.parentComponents = p ? p->gameObject()->components().size() : 0;
    seen_.valid = true;
    return seen_;
}

RectTransform* RectTransform::parentRectTransform() const {
    return gameObject() ? Look().parentRect : nullptr;
}

Rect RectTransform::parentRect() const {
    if (RectTransform* p = parentRectTransform()) return p->rect();
    Vector2 s{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (Canvas* c = gameObject() ? Look().canvas : nullptr) {
        // A world-space canvas is as large as its own size delta.
        if (c->isWorldSpace()) return {};
        s = c->size();
    }
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

Vector2 RectTransform::size() const {
    return SizeIn(parentRect());
}

Vector2 RectTransform::SizeIn(Rect p) const {
    return {(anchorMax_.x - anchorMin_.x) * p.width + sizeDelta_.x,
            (anchorMax_.y - anchorMin_.y) * p.height + sizeDelta_.y};
}

Rect RectTransform::rect() const {
    return RectIn(parentRect());
}

Rect RectTransform::RectIn(Rect p) const {
    const Vector2 s = SizeIn(p);
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::AdoptTransformMove() const {
    // Before the first write there is nothing to compare with, so the Transform's initial position
    // is not taken for a move.
    if (!hasWritten_ || !gameObject()) return;
    Vector3 local = transform()->localPosition();
    Vector2 now{local.x, local.y};
    if (now == written_) return;
    anchoredPosition_ += now - written_;
    // Remembering the new place makes the move count once: from 10 to 15 adds 5 now and nothing on
    // the next call.
    written_ = now;
}

void RectTransform::Sync() {
    if (!gameObject()) return;
    const Lookups& found = Look();
    if (found.canvas && !found.parentRect) {
        found.canvas->PlaceRoot();
        return;
    }
    AdoptTransformMove();
    Place(parentRect());
}

void RectTransform::SyncIn(Rect parent) {
    if (!gameObject()) return;
    AdoptTransformMove();
    Place(parent);
}

void RectTransform::Place(Rect p) {
    // The anchor reference point: the anchors' box, sampled at the pivot.
    float ax = p.x + p.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x);
    float ay = p.y + p.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y);
    Vector2 local{ax + anchoredPosition_.x, ay + anchoredPosition_.y};
    Vector3 current = transform()->localPosition();
    if (current.x != local.x || current.y != local.y)
        transform()->SetLocalPosition({local.x, local.y, current.z});
    written_ = local;
    hasWritten_ = true;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = rect();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    corners[0] = m.MultiplyPoint3x4({r.x, r.y, 0});
    corners[1] = m.MultiplyPoint3x4({r.x, r.yMax(), 0});
    corners[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
    corners[3] = m.MultiplyPoint3x4({r.xMax(), r.y, 0});
}

// The box is aligned to the axes, so it is larger than a rotated element.
Rect RectTransform::screenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    // The element's plane is z = 0 of its own space; the screen ray runs along
    // world z. Solve the 2x2 system of the plane's x and y axes.
    const Matrix4x4& m = transform()->localToWorldMatrix();
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(1, 0), d = m.at(1, 1);
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    // Removes the translation, then applies the inverse of the 2x2 part. With scale 2 and
    // translation 100, screen x 140 becomes local 20.
    float px = screen.x - m.at(0, 3), py = screen.y - m.at(1, 3);
    local = {(d * px - b * py) / det, (-c * px + a * py) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    if (!ScreenPointToLocal(screen, local)) return false;
    Rect r = rect();
    // All four edges count as inside, so neighbours that touch both contain a point on their
    // shared edge.
    return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

}  // namespace engine
