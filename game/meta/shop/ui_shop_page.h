#pragma once
// One page of a shop category: its title, its banner image and its slots.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class UIShopSlot;

class UIShopPage : public engine::Component {
  public:
    // The anchored x of the pages' content that shows this page.
    float pagePosition = 0.0f;
    engine::Text* pageName = nullptr;
    engine::Image* pageImage = nullptr;
    engine::Color pageColor = engine::Color::white();
    std::vector<UIShopSlot*> slots;

    // The slots pop in one after another each time the page shows.
    void OnEnable() override;
};
