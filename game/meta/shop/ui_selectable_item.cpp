/*
 * Drives a slot's flash and its selected look through the colour of one highlight image, skipping
 * images that are null.
 */
#include "game/meta/shop/ui_selectable_item.h"

#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/audio_handler.h"

using engine::Tweens;
using engine::UITweens;

void UISelectableItem::HighlightSlot() {
    HighlightSlot(true);
}

void UISelectableItem::HighlightSlot(bool sound) {
    if (sound)
        if (auto* audio = HC::Core::AudioHandler::instance) audio->PlayClip("UI_shop_select_slot");
    if (!highlight) return;
    Tweens::Kill(highlight);
    engine::Ref<engine::Image> ref(highlight);
    // Fades in over 0.1 s, then out over 0.4 s; the Ref covers an image destroyed before the first
    // fade ends.
    UITweens::Fade(highlight, 1.0f, 0.1f).OnComplete([ref] {
        if (engine::Image* h = ref.get()) UITweens::Fade(h, 0.0f, 0.4f);
    });
}

void UISelectableItem::Select() {
    if (selectedBack) selectedBack->gameObject()->SetActive(true);
    selected = true;
    if (highlight) highlight->SetColor(engine::Color::white());
}

void UISelectableItem::Unselect() {
    if (highlight) {
        // Stops a running flash, which would otherwise go on changing the alpha cleared next.
        Tweens::Kill(highlight);
        highlight->SetColor({1, 1, 1, 0});
    }
    if (selectedBack) selectedBack->gameObject()->SetActive(false);
    selected = false;
}
