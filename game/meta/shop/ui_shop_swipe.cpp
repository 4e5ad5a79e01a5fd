#include "game/meta/shop/ui_shop_swipe.h"

#include "engine/core/runtime.h"
#include "game/meta/shop/ui_shop.h"

// Nothing here runs every frame, so the frame need not visit it.
[[maybe_unused]] static const bool kQuietUIShopSwipe =
    engine::Runtime::DeclareQuiet(typeid(UIShopSwipe));

void UIShopSwipe::OnBeginDrag(engine::PointerEventData&) {
    if (shop) shop->OnFingerStartDrag();
}
void UIShopSwipe::OnDrag(engine::PointerEventData&) {
    if (shop) shop->OnFingerDrag();
}
void UIShopSwipe::OnEndDrag(engine::PointerEventData&) {
    if (shop) shop->OnFingerRelease();
}
