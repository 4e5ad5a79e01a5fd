#pragma once
// A button: raises onClick when pressed and released over it while
// interactable.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Button>(*this); }

    UIEvent<> onClick;

    // Clicks from code (scene wiring, the autoplayer), as the pointer would.
    void Click() {
        if (IsInteractable() && isActiveAndEnabled()) onClick();
    }
    void OnPointerClick(PointerEventData&) override { Click(); }
};

}  // namespace engine
