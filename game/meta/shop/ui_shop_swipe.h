#pragma once
// The page area's drags, handed to the shop: it sits on the scroll view's
// object, so it hears each drag step after the scroll view has moved the pages.

#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

class UIShop;

class UIShopSwipe : public engine::UIBehaviour,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
  public:
    UIShop* shop = nullptr;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
};
