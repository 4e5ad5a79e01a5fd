/*
 * Works out how large and where a canvas lies, which canvases are drawn and in what order, and
 * what the groups above an object allow. Canvases enter a shared list when enabled and leave it
 * when disabled; RootCanvases filters and sorts that list on request. Screen placement, canvas
 * size and pixel scale rest on scaleFactor, which remembers its last result. Group state is not
 * cached: each query walks up the parents again.
 */
#include "engine/ui/canvas.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "engine/ui/world_canvas.h"

namespace engine {

// Nothing of these runs in the fixed step, update or late update.
[[maybe_unused]] const bool kQuietCanvas = Runtime::DeclareQuiet(typeid(Canvas));
[[maybe_unused]] const bool kQuietCanvasGroup = Runtime::DeclareQuiet(typeid(CanvasGroup));

namespace {
// Entries are in enable order and may have gone null; serial only grows, so no two enables share a
// number.
struct CanvasRegistry {
    std::vector<Ref<Canvas>> enabled;
    long serial = 0;
};
CanvasRegistry& Canvases() {
    static CanvasRegistry r;
    return r;
}
}  // namespace

// The scale memo, draw list and enable serial are left out, so a clone starts with nothing drawn
// and gets its own serial in OnEnable.
Canvas::Canvas(const Canvas& o)
    : Component(o),
      referenceResolution(o.referenceResolution),
      matchWidthOrHeight(o.matchWidthOrHeight),
      scaleWithScreenSize(o.scaleWithScreenSize),
      constantScaleFactor(o.constantScaleFactor),
      sortOrder(o.sortOrder),
      dynamicPixelsPerUnit(o.dynamicPixelsPerUnit),
      renderMode_(o.renderMode_) {}

void Canvas::SetRenderMode(RenderMode mode) {
    // A template being built has not run Awake yet.
    RectTransform* rt = rectTransform();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    // The size it had on the screen, kept as its own.
    Vector2 size = rt->size();
    // Must be read before renderMode_ changes: a canvas already in world space then counts as not
    // placed, and its transform survives a repeated call.
    const bool wasPlaced = !isWorldSpace() && IsPlacedOnScreen();
    renderMode_ = mode;
    if (mode != RenderMode::WorldSpace) return;
    // Undo the screen placement it got on creation; a place the game gave
    // it stays.
    if (wasPlaced) {
        transform()->SetLocalPosition(Vector3::zero());
        transform()->SetLocalScale(Vector3::one());
    }
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta(size);
    if (!GetComponent<WorldCanvasRenderer>()) gameObject()->AddComponent<WorldCanvasRenderer>();
}

float Canvas::pixelScale() const {
    if (isWorldSpace()) return dynamicPixelsPerUnit > 0 ? dynamicPixelsPerUnit : 1.0f;
    return scaleFactor();
}

// Blending in log space makes opposite ratios cancel evenly. With reference 540x960, screen
// 1080x960 and match 0.5, the logs are 1 and 0, the blend is 0.5 and the factor is 2^0.5, about
// 1.41, where a plain average would give 1.5.
float Canvas::scaleFactor() const {
    if (!scaleWithScreenSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    const int width = Screen::width(), height = Screen::height();
    // Comparing bits rather than floats lets even a NaN setting match itself, so it cannot force
    // the work on every call.
    const auto rx = std::bit_cast<uint32_t>(referenceResolution.x);
    const auto ry = std::bit_cast<uint32_t>(referenceResolution.y);
    const auto match = std::bit_cast<uint32_t>(matchWidthOrHeight);
    ScaleMemo& memo = scaleMemo_;
    if (memo.valid && memo.width == width && memo.height == height && memo.referenceX == rx &&
        memo.referenceY == ry && memo.match == match)
        return memo.value;
    // The floors of 1 here and on the screen size below keep the divisions and logarithms finite
    // when a size is zero.
    float rw = std::max(referenceResolution.x, 1.0f), rh = std::max(referenceResolution.y, 1.0f);
    float lw = std::log2(std::max(width, 1) / rw);
    float lh = std::log2(std::max(height, 1) / rh);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // The values follow the field order of ScaleMemo; a new field there must be added here in the
    // same place.
    memo = {rx, ry, match, width, height, std::exp2(lw + (lh - lw) * m), true};
    return memo.value;
}

// A 1080x1920 screen at factor 2 gives 540x960 units.
Vector2 Canvas::size() const {
    if (isWorldSpace()) {
        RectTransform* rt = rectTransform();
        return rt ? rt->sizeDelta() : Vector2();
    }
    float s = scaleFactor();
    return {Screen::width() / s, Screen::height() / s};
}

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

// An ancestor at any height counts, not just the direct parent, and its enabled state is not
// tested here.
bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

// Compares with the values PlaceRoot writes, so the two must change together. Any move, scaling or
// rotation by the game makes it false.
bool Canvas::IsPlacedOnScreen() const {
    float s = scaleFactor();
    const Transform* t = transform();
    return t->localPosition() == Vector3(Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f) &&
           t->localScale() == Vector3(s, s, 1.0f) && t->localRotation() == Quaternion::identity();
}

// Writes only the values that differ, so a frame with no change leaves the transform untouched.
void Canvas::PlaceRoot() {
    if (isWorldSpace()) return;
    float s = scaleFactor();
    Transform* t = transform();
    Vector3 pos{Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f};
    if (t->localPosition() != pos) t->SetLocalPosition(pos);
    if (t->localScale() != Vector3(s, s, 1.0f)) t->SetLocalScale({s, s, 1.0f});
    if (t->localRotation() != Quaternion::identity()) t->SetLocalRotation(Quaternion::identity());
}

// Only a parentless screen canvas is stretched and placed; one switched to world space before
// Awake keeps the transform it was given.
void Canvas::Awake() {
    UI::Init();
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    if (!transform()->parent() && !isWorldSpace()) {
        rt->Stretch();
        PlaceRoot();
    }
}

// A canvas enabled again gets a higher serial, which lifts it above others of equal sortOrder.
void Canvas::OnEnable() {
    auto& r = Canvases();
    enableSerial_ = ++r.serial;
    r.enabled.push_back(Ref<Canvas>(this));
}

void Canvas::OnDisable() {
    std::erase_if(Canvases().enabled, [this](const Ref<Canvas>& c) { return !c || c == this; });
}

// The result holds plain pointers, good only while those canvases live, so it should not be kept
// across frames.
std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    auto& list = Canvases().enabled;
    // Dead references go first because the loop below uses each pointer unchecked.
    std::erase_if(list, [](const Ref<Canvas>& c) { return !c; });
    for (auto& ref : list) {
        Canvas* c = ref.get();
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->enableSerial_ < b->enableSerial_;
    });
    return out;
}

float CanvasGroup::effectiveAlpha() const {
    return GroupStateOf(*gameObject()).alpha;
}

// Starts at the object itself: a group of alpha 0.5 under one of 0.8 gives 0.4, and one group that
// refuses interaction or raycasts settles it for everything below.
GroupState GroupStateOf(const GameObject& object) {
    GroupState s;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        // The stop takes effect only after the whole object is done, so the other groups beside
        // one that ignores its parents still count. A disabled group is skipped entirely, its
        // ignore flag included.
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            s.alpha *= g->alpha();
            s.interactable = s.interactable && g->interactable();
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts();
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) break;
    }
    return s;
}

}  // namespace engine
