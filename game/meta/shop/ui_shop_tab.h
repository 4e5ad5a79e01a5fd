#pragma once
// A category tab of the shop: an active look while its category is shown and
// a button that opens the category otherwise.

#include <array>
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class UIShopTab : public engine::Component {
  public:
    engine::GameObject* activeTab = nullptr;
    engine::Button* button = nullptr;
    std::array<engine::Text*, 2> tabTitles{};

    void LoadTab(const std::string& title, std::function<void()> buttonEvent);
    void SetTab(bool current);
};
