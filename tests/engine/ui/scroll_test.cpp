/*
 * Drives a ScrollRect with the fixture's pointer and follows the content's vertical offset, which
 * is 0 at the top and 800 at the bottom. A drag moves the content along with the pointer, the
 * release hands its speed over to inertia, and the movement type decides what happens at the
 * edges. The same press may also land on a button inside the content, so the tests check which of
 * the two gets it.
 */
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

// A 200 x 200 viewport at the screen centre (y 380..580) over a column of
// content 1000 tall whose top starts at the viewport's top: it can scroll
// up by 800.
class ScrollTest : public UITest {
  protected:
    void SetUp() override {
        // Has to come first: root() uses the canvas object created there.
        UITest::SetUp();
        Image* view = ImageElement("scroll", root(), {0, 0}, {200, 200});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = Element("content", &view->gameObject()->transform(), {}, {200, 1000});
        content->SetAnchors({0.5f, 1}, {0.5f, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        content->gameObject()->AddComponent<Image>();
        scroll->SetContent(content);
        button = ImageElement("item", &content->gameObject()->transform(), {0, 0}, {180, 80})
                     ->gameObject()
                     ->AddComponent<Button>();
        button->GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
        // Measured from the content's top edge, hence set after the anchors. The item's centre
        // lies at y 580 - 60 = 520, where Fling presses.
        button->GetComponent<RectTransform>()->SetAnchoredPosition({0, -60});
        button->onClick += [this] { ++clicks; };
    }

    // Drags from the item upwards by `step` pixels a frame, then lets go.
    void Fling(float step, int frames) {
        Vector2 p{270, 520};
        PressAt(p);
        for (int i = 0; i < frames; ++i) {
            // One step a frame at 60 frames a second: 30 pixels make 1800 pixels a second.
            p.y += step;
            MoveTo(p);
        }
        // Read before the release, because that frame already moves the content on by inertia.
        beforeRelease = y();
        ReleaseAt(p);
    }
    float y() const { return content->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    float beforeRelease = 0;
};

TEST_F(ScrollTest, ReleasedDragKeepsMovingWithInertiaThenStops) {
    Fling(30, 4);
    EXPECT_EQ(clicks, 0) << "the drag went to the scroll area, not the button under it";
    // The pointer travels 4 * 30 = 120, but the first step goes into passing the drag threshold,
    // which leaves 90.
    EXPECT_NEAR(beforeRelease, 90.0f, 1e-3f) << "follows the pointer past the threshold";
    const float atRelease = y();
    EXPECT_GT(atRelease, beforeRelease) << "moving on in the frame of the release";
    EXPECT_GT(scroll->velocity().y, 100.0f);

    float previous = atRelease;
    for (int i = 0; i < 30; ++i) {
        Idle();
        EXPECT_GT(y(), previous) << "frame " << i;
        previous = y();
    }
    float speedAfterHalfSecond = scroll->velocity().y;
    EXPECT_LT(speedAfterHalfSecond, 0.5f * 1000.0f);
    Idle(400);
    // The speed has to reach exactly zero, not just become small, or the content would creep on in
    // the frames that follow.
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    float stopped = y();
    Idle(10);
    EXPECT_EQ(y(), stopped);
    EXPECT_GT(stopped, atRelease + 50);
    // Short of the bottom edge, so the slowing down stopped it and not the end of the content.
    EXPECT_LT(stopped, 800.0f);
}

TEST_F(ScrollTest, ClampedMovementStopsAtTheEdge) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // The pointer covers only 500 pixels, so reaching 800 takes the inertia after the release.
    Fling(100, 5);
    Idle(300);
    EXPECT_FLOAT_EQ(y(), 800.0f);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);

    // Dragging down past the top edge does not move it beyond the top.
    PressAt({270, 400});
    MoveTo({270, 300});
    // The pull is 1300 pixels in all, more than the 800 there is to scroll back, and goes on well
    // outside the viewport.
    MoveTo({270, -900});
    EXPECT_NEAR(y(), 0.0f, 1e-3f);
    ReleaseAt({270, -900});
}

TEST_F(ScrollTest, ElasticMovementSpringsBackInsideTheEdges) {
    Fling(100, 5);
    float furthest = 0;
    for (int i = 0; i < 300; ++i) {
        Idle();
        // The final offset alone would not show the overshoot, so the largest one is kept along
        // the way.
        furthest = std::max(furthest, y());
    }
    EXPECT_GT(furthest, 800.0f) << "overshoots elastically";
    EXPECT_NEAR(y(), 800.0f, 0.5f);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
}

TEST_F(ScrollTest, TapOnAnItemStillClicksAndStopMovementHalts) {
    // Press and release at one point stay under the drag threshold, so the button gets its click.
    // This comes before the fling, which carries the item away from that point.
    ClickAt({270, 520});
    EXPECT_EQ(clicks, 1);

    Fling(30, 4);
    scroll->StopMovement();
    float held = y();
    Idle(5);
    EXPECT_EQ(y(), held);

    scroll->SetVerticalNormalizedPosition(0.5f);
    // 1 is the top and 0 the bottom, so one half means 400 of the 800.
    EXPECT_NEAR(y(), 400.0f, 1e-3f);
}

TEST_F(ScrollTest, ContentOutsideTheViewportIsClippedAndNotHit) {
    // The item pushed below the viewport is not hit there.
    button->GetComponent<RectTransform>()->SetAnchoredPosition({0, -300});
    // The item now spans y 240 to 320 and the content reaches down to -420, so both cover this
    // point; only the viewport's lower edge at 380 keeps them from being hit.
    EXPECT_TRUE(EventSystem::RaycastAll({270, 300}).empty());
    UI::BuildDrawList(*canvas);
    const DrawList2D& list = canvas->drawList();
    // Four corners each for the viewport's image and the content's image.
    EXPECT_EQ(list.vertices.size(), 8u) << "the item out of view is not built at all";
    ASSERT_FALSE(list.batches.empty());
    const DrawBatch2D& last = list.batches.back();
    EXPECT_FLOAT_EQ(last.clip.x, 170.0f);
    EXPECT_FLOAT_EQ(last.clip.y, 380.0f);
    EXPECT_FLOAT_EQ(last.clip.width, 200.0f);
    EXPECT_FLOAT_EQ(last.clip.height, 200.0f);
}

}  // namespace
}  // namespace uitest
