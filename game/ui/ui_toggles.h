#pragma once
// A row of tabs of which exactly one shows its active look, with bouncing
// notification badges. Driven by the scene's controls.

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

class UIToggles : public engine::Component {
  public:
    // The active and the inactive look of each tab, in the same order.
    std::vector<engine::GameObject*> activeToggle;
    std::vector<engine::GameObject*> notActiveToggle;
    int current = 0;
    engine::UIEvent<int> OnSwitch;
    std::vector<engine::RectTransform*> togglesNotifications;

    void Start() override;
    void SwitchToggle(int index);
};
