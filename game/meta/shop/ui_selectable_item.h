#pragma once
// Base of the selectable slots of the meta screens: a slot with an icon, a
// highlight that flashes when it is picked and a back that shows while it is
// the selected one.

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"

class UISelectableItem : public engine::UIBehaviour, public engine::IPointerDownHandler {
  public:
    bool selected = false;
    std::string clickSound;
    engine::Image* icon = nullptr;
    engine::Image* background = nullptr;
    engine::Image* highlight = nullptr;
    engine::Image* selectedBack = nullptr;
    engine::Image* lockedImage = nullptr;
    engine::Text* itemNameText = nullptr;

    virtual void HighlightSlot();
    virtual void HighlightSlot(bool sound);
    virtual void Select();
    virtual void Unselect();
    void OnPointerDown(engine::PointerEventData& eventData) override { (void)eventData; }
};
