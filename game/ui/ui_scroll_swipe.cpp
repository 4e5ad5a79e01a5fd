/*
 * Drag events sample the content's x and keep a target page in swipe; the end of the drag passes
 * that target, or else the nearest page, to SwipePage, which tweens the content there. The
 * handlers share xTemp, so a step is measured from the event before it. Drag steps and releases
 * that arrive during a snap are ignored. Enabling the component returns it to the first page three
 * frames later.
 */
#include "game/ui/ui_scroll_swipe.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"

float UIScrollSwipe::contentX() const {
    return pagesRect ? pagesRect->anchoredPosition().x : 0.0f;
}

bool UIScrollSwipe::Busy() const {
    return isRunning || (pagesRect && engine::Tweens::IsTweening(pagesRect));
}

void UIScrollSwipe::OnBeginDrag(engine::PointerEventData&) {
    xTemp = contentX();
}

void UIScrollSwipe::OnDrag(engine::PointerEventData&) {
    if (Busy()) return;
    // Content moving left gives a positive delta: from 0 to -15 it is 15, above 10, so the next
    // page is chosen.
    const float delta = xTemp - contentX();
    const int last = static_cast<int>(pages.size()) - 1;
    // Cleared on each step, so a slow last movement cancels an earlier fast one.
    swipe = -1;
    if (delta > kSwipeStep && currentPage < last) swipe = currentPage + 1;
    if (delta < -kSwipeStep && currentPage > 0) swipe = currentPage - 1;
    xTemp = contentX();
}

void UIScrollSwipe::OnEndDrag(engine::PointerEventData&) {
    if (Busy() || pages.empty()) return;
    if (swipe >= 0) {
        SwipePage(swipe);
        return;
    }
    if (scroll) scroll->StopMovement();
    SwipePage(NearestPage());
}

int UIScrollSwipe::NearestPage() const {
    const float x = contentX();
    int best = 0;
    // With pages at 0 and -300 and x at -150, the strict comparison keeps page 0.
    for (int i = 1; i < static_cast<int>(pages.size()); ++i)
        if (std::fabs(pages[i].pagePosition - x) < std::fabs(pages[best].pagePosition - x))
            best = i;
    return best;
}

void UIScrollSwipe::SwipePage(int pageID) {
    if (pageID < 0 || pageID >= static_cast<int>(pages.size())) return;
    const ScrollPage& page = pages[pageID];
    if (page.toggle) page.toggle->SetIsOn(true);
    // The snap owns the content now; inertia left running would carry it past the page.
    if (scroll) scroll->StopMovement();
    if (pagesRect) engine::UITweens::AnchorPosX(pagesRect, page.pagePosition, kSnapTime);
    currentPage = pageID;
    swipe = -1;
    engine::Log::Debug("yes2");
}

namespace {
// Waits for the layout of the first frames to settle before placing the content.
engine::Routine ResetAfterLayout(engine::Ref<UIScrollSwipe> self, void (*reset)(UIScrollSwipe&)) {
    for (int i = 0; i < 3; ++i)
        co_await engine::WaitForEndOfFrame{};
    // The component may be gone after the wait, so the handle is resolved only now.
    if (UIScrollSwipe* s = self.get()) reset(*s);
}
}  // namespace

void UIScrollSwipe::OnEnable() {
    StartRoutine(ResetAfterLayout(engine::Ref<UIScrollSwipe>(this),
                                  [](UIScrollSwipe& s) { s.SelectFirstPage(); }));
}

void UIScrollSwipe::SelectFirstPage() {
    if (pagesRect) pagesRect->SetAnchoredX(0.0f);
    currentPage = 0;
    swipe = -1;
    if (scroll) scroll->StopMovement();
    if (!pages.empty() && pages.front().toggle) pages.front().toggle->SetIsOn(true);
}
