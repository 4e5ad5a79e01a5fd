#include "engine/ui/canvas.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"

namespace engine {

// Nothing of these runs in the fixed step, update or late update.
[[maybe_unused]] const bool kQuietCanvas = Runtime::DeclareQuiet(typeid(Canvas));
[[maybe_unused]] const bool kQuietCanvasGroup = Runtime::DeclareQuiet(typeid(CanvasGroup));

namespace {
struct CanvasRegistry {
    std::vector<Ref<Canvas>> enabled;
    long serial = 0;
};
CanvasRegistry& Registry() {
    static CanvasRegistry r;
    return r;
}
}  // namespace

Canvas::Canvas(const Canvas& o)
    : Component(o),
      referenceResolution(o.referenceResolution),
      matchWidthOrHeight(o.matchWidthOrHeight),
      scaleWithScreenSize(o.scaleWithScreenSize),
      constantScaleFactor(o.constantScaleFactor),
      sortOrder(o.sortOrder) {}

float Canvas::scaleFactor() const {
    if (!scaleWithScreenSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    float rw = std::max(referenceResolution.x, 1.0f), rh = std::max(referenceResolution.y, 1.0f);
    float lw = std::log2(std::max(Screen::width(), 1) / rw);
    float lh = std::log2(std::max(Screen::height(), 1) / rh);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(lw + (lh - lw) * m);
}

Vector2 Canvas::size() const {
    float s = scaleFactor();
    return {Screen::width() / s, Screen::height() / s};
}

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::PlaceRoot() {
    float s = scaleFactor();
    Transform* t = transform();
    Vector3 pos{Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f};
    if (t->localPosition() != pos) t->SetLocalPosition(pos);
    if (t->localScale() != Vector3(s, s, 1.0f)) t->SetLocalScale({s, s, 1.0f});
    if (t->localRotation() != Quaternion::identity()) t->SetLocalRotation(Quaternion::identity());
}

void Canvas::Awake() {
    UI::Init();
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    if (!transform()->parent()) {
        rt->Stretch();
        PlaceRoot();
    }
}

void Canvas::OnEnable() {
    auto& r = Registry();
    enableSerial_ = ++r.serial;
    r.enabled.push_back(Ref<Canvas>(this));
}

void Canvas::OnDisable() {
    std::erase_if(Registry().enabled, [this](const Ref<Canvas>& c) { return !c || c == this; });
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    auto& list = Registry().enabled;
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

GroupState GroupStateOf(const GameObject& object) {
    GroupState s;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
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
