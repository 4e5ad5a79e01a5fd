#pragma once
// The tutorial overlay: hand and cursor hints that loop until hidden — a
// hand swaying before the run (drag to steer), a tapping cursor with waves,
// a swiping cursor with a trail, a one-way swipe with a text, and a cursor
// tracing a figure of eight.

#include <string>

#include "engine/core/object.h"
#include "engine/render/trail_renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/ui_screen.h"

namespace HC::Core {

class UITutorial : public UIScreen {
  public:
    // Hide all hints when a run starts.
    bool hideOnClick = false;
    engine::CanvasGroup* clickGroup = nullptr;
    engine::RectTransform* cursorClick = nullptr;
    engine::CanvasGroup* clickWaves = nullptr;
    // Its parent carries the canvas group of the whole swipe hint.
    engine::RectTransform* cursorSwipe = nullptr;
    engine::Text* tutorTextSwipe = nullptr;
    engine::TrailRenderer* swipeLine = nullptr;
    engine::CanvasGroup* infinityGroup = nullptr;
    engine::RectTransform* infinityCursor = nullptr;
    engine::CanvasGroup* dragGroup = nullptr;
    engine::GameObject* hand = nullptr;
    // A hint that HideAll should stop is running.
    bool running = false;
    engine::Sequence swipeSeque;
    engine::Sequence sequence;

    // How far the hand sways along the world x axis, and the size of one
    // unit of the figure-of-eight path: 3.5 and 1 on a canvas measured in
    // world units; an overlay canvas measures in pixels and sets its own.
    float handSway = 3.5f;
    float pathUnit = 1.0f;

    void Awake() override;
    void DragAnimation();
    void ClickAnimatation();
    void SwipeAnimation(bool transparent);
    void SwipeOneDirection(bool right, const std::string& text);
    void InfinityCursor();
    void HideAll();

  private:
    engine::CanvasGroup* swipeGroup() const;
    engine::Image* swipeImage() const;
    void ShowSwipeHint();
};

}  // namespace HC::Core
