#pragma once
// Turns a horizontal scroll area into pages: after a drag the content snaps
// to the page the drag's latest movement points at, or to the nearest page
// when the drag ended slowly, and the page toggles follow. Sits on the same
// object as the scroll area, after it, so it reads the content's position
// once the scroll area has moved it.

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"

class UIScrollSwipe : public engine::Component,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
  public:
    struct ScrollPage {
        // The content's anchored x at which the page is centred.
        float pagePosition = 0.0f;
        engine::Toggle* toggle = nullptr;
    };

    // A drag step longer than this chooses the next or the previous page.
    static constexpr float kSwipeStep = 10.0f;
    static constexpr float kSnapTime = 0.2f;

    std::vector<ScrollPage> pages;
    engine::RectTransform* pagesRect = nullptr;
    engine::ScrollRect* scroll = nullptr;
    int currentPage = 0;
    // While true, drags are ignored.
    bool isRunning = false;
    // The page chosen by the current drag; -1 when none.
    int swipe = -1;
    // The content's x at the previous drag event.
    float xTemp = 0.0f;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnEnable() override;

    void SwipePage(int pageID);
    // The page whose position is nearest to the content's x (the first of equals).
    int NearestPage() const;

  private:
    float contentX() const;
    bool Busy() const;
    void SelectFirstPage();
};
