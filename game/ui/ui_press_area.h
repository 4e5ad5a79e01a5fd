#pragma once
// A control that acts when the finger goes down on it rather than when it is
// lifted: the start screen's whole-screen control, so the touch that starts
// the run is the same touch whose drag steers it.

#include <memory>

#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

class UIPressArea : public engine::UIBehaviour, public engine::IPointerDownHandler {
  public:
    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<UIPressArea>(*this);
    }

    engine::UIEvent<> onPress;

    void OnPointerDown(engine::PointerEventData&) override {
        if (isActiveAndEnabled()) onPress();
    }
};
