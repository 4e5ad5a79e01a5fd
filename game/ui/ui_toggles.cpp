/*
 * Switches a row of tabs by showing one of two looks per tab, and keeps the notification badges
 * moving. Start selects tab 0.
 */
#include "game/ui/ui_toggles.h"

#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"

using engine::LoopType;
using engine::Tweens;

namespace {
void SetActive(const std::vector<engine::GameObject*>& looks, size_t i, bool on) {
    if (i < looks.size() && looks[i]) looks[i]->SetActive(on);
}
}  // namespace

void UIToggles::Start() {
    SwitchToggle(0);
    for (engine::RectTransform* badge : togglesNotifications) {
        if (!badge) continue;
        engine::UITweens::AnchorPosY(badge, 5.0f, 0.3f).SetLoops(-1, LoopType::Yoyo);
        Tweens::Scale(badge->transform(), 1.1f, 0.3f).SetLoops(-1, LoopType::Yoyo);
    }
}

void UIToggles::SwitchToggle(int index) {
    current = index;
    // The lists may differ in length; the longer one sets the range and the helper skips missing
    // entries.
    const size_t count = std::max(activeToggle.size(), notActiveToggle.size());
    for (size_t i = 0; i < count; ++i) {
        SetActive(notActiveToggle, i, true);
        SetActive(activeToggle, i, false);
    }
    // A negative index selects nothing: every tab keeps its inactive look.
    if (index >= 0) {
        SetActive(activeToggle, static_cast<size_t>(index), true);
        SetActive(notActiveToggle, static_cast<size_t>(index), false);
    }
    OnSwitch(index);
}
