#include "game/meta/shop/ui_shop_page.h"

#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"
#include "game/meta/shop/ui_shop_slot.h"

// Nothing here runs every frame, so the frame need not visit it.
[[maybe_unused]] static const bool kQuietUIShopPage =
    engine::Runtime::DeclareQuiet(typeid(UIShopPage));

void UIShopPage::OnEnable() {
    // The banner wears the page's colour.
    if (pageImage) pageImage->SetColor(pageColor);
    for (size_t k = 0; k < slots.size(); ++k) {
        if (!slots[k]) continue;
        engine::Transform* t = slots[k]->transform();
        engine::Tweens::Kill(t);
        t->SetLocalScale(engine::Vector3::zero());
        engine::Tweens::Scale(t, 1.0f, 0.45f)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(0.05f * static_cast<float>(k));
    }
}
