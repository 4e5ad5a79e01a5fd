#include "game/meta/shop/ui_shop_tab.h"
#include "engine/core/runtime.h"

// Nothing here runs every frame, so the frame need not visit it.
[[maybe_unused]] static const bool kQuietUIShopTab =
    engine::Runtime::DeclareQuiet(typeid(UIShopTab));

void UIShopTab::LoadTab(const std::string& title, std::function<void()> buttonEvent) {
    for (engine::Text* text : tabTitles)
        if (text) text->SetText(title);
    if (!button) return;
    button->onClick.Clear();
    button->onClick += std::move(buttonEvent);
}

void UIShopTab::SetTab(bool current) {
    if (activeTab) activeTab->SetActive(current);
    if (button) button->gameObject()->SetActive(!current);
}
