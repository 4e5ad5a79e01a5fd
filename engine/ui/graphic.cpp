/*
 * Looks up a UI component's RectTransform and tests points against its rectangle, edges included;
 * without a RectTransform nothing is hit.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* UIBehaviour::rectTransform() const {
    return GetComponent<RectTransform>();
}

bool Graphic::HitTest(Vector2 local) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Rect r = rt->rect();
    return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

}  // namespace engine
