/*
 * Checks two widgets: a row of tabs of which one looks active, and a paged scroll view that snaps
 * to a page after a drag. The tab test reads the objects' active flags after a switch. The swipe
 * tests feed pointer input frame by frame through Drag, wait for the snap, and compare the page
 * number with the content's position. Step size and number of frames decide whether a drag counts
 * as slow or as a flick.
 */
#include <vector>

#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "game/ui/ui_scroll_swipe.h"
#include "game/ui/ui_toggles.h"
#include "tests/game/ui/ui_fixture.h"

namespace {
using engine::Vector2;

class TogglesTest : public UITestBase {};

TEST_F(TogglesTest, ExactlyOneTabShowsItsActiveLook) {
    UIToggles* toggles = nullptr;
    Load([&](engine::Scene&, UIManager& ui) {
        toggles = Child(ui, "Tabs")->gameObject()->AddComponent<UIToggles>();
        // The lists are matched by index: entry i of each belongs to tab i.
        for (int i = 0; i < 3; ++i) {
            toggles->activeToggle.push_back(Child(*toggles, "On")->gameObject());
            toggles->notActiveToggle.push_back(Child(*toggles, "Off")->gameObject());
        }
        toggles->togglesNotifications.push_back(Child(*toggles, "Badge"));
    });
    std::vector<int> switched;
    toggles->OnSwitch += [&](int i) { switched.push_back(i); };
    // Checks that each tab shows exactly one of its two looks, then returns the active indexes as
    // a list, so two active tabs would fail as surely as none.
    auto shown = [&] {
        std::vector<int> on;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NE(toggles->activeToggle[i]->activeSelf(),
                      toggles->notActiveToggle[i]->activeSelf());
            if (toggles->activeToggle[i]->activeSelf()) on.push_back(i);
        }
        return on;
    };
    EXPECT_EQ(shown(), std::vector<int>{0}) << "the first tab at start";
    toggles->SwitchToggle(2);
    EXPECT_EQ(shown(), std::vector<int>{2});
    EXPECT_EQ(toggles->current, 2);
    EXPECT_EQ(switched, std::vector<int>{2});
    Seconds(0.3f);
    EXPECT_NEAR(toggles->togglesNotifications[0]->anchoredPosition().y, 5.0f, 0.2f)
        << "the badge bounces up";
}

// Three pages 300 units wide in a 300-unit viewport, on a screen of one
// pixel per canvas unit.
class SwipeTest : public UITestBase {
  protected:
    void SetUp() override {
        UITestBase::SetUp();
        // On the base fixture's 540-pixel screen a pixel would cover two canvas units, and the
        // drags below would move the pages twice as far.
        engine::Screen::SetSize(1080, 1920);
        Load([this](engine::Scene&, UIManager& ui) {
            engine::RectTransform* view = Child(ui, "Scroll", {300, 300});
            view->gameObject()->AddComponent<engine::Image>();
            scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
            scroll->vertical = false;
            content = Child(*scroll, "Pages", {900, 300});
            // With anchor and pivot both on the left edge, an x of 0 shows page 0, and page i lies
            // at -300 * i.
            content->SetAnchors({0, 0.5f}, {0, 0.5f});
            content->SetPivot({0, 0.5f});
            content->gameObject()->AddComponent<engine::Image>();
            scroll->SetContent(content);
            swipe = view->gameObject()->AddComponent<UIScrollSwipe>();
            swipe->scroll = scroll;
            swipe->pagesRect = content;
            for (int i = 0; i < 3; ++i) {
                auto* toggle = Child(*scroll, "Dot")->gameObject()->AddComponent<engine::Toggle>();
                toggles.push_back(toggle);
                // Each page pairs its content position with its dot: 0, -300 and -600.
                swipe->pages.push_back({-300.0f * i, toggle});
            }
        });
        Frames(4);  // the swipe settles on page 0 after three frames
    }
    // Presses at the centre, moves by `step` a frame, releases, lets the snap finish.
    void Drag(float step, int frames) {
        Vector2 p{540, 960};
        Frame([&] { engine::InputFeed::Press(p); });
        for (int i = 0; i < frames; ++i) {
            p.x += step;
            Frame([&] { engine::InputFeed::Move(p); });
        }
        Frame([&] { engine::InputFeed::Release(p); });
        // Leaves time for the snap, so tests read a resting position.
        Seconds(0.5f);
    }
    template <typename F>
    static void Frame(F feed) {
        // The order matters: the input frame is opened, the pointer event is fed in, and only then
        // does the tick process it.
        engine::InputFeed::BeginFrame();
        feed();
        engine::Runtime::Tick(1.0f / 60.0f);
    }
    float x() const { return content->anchoredPosition().x; }

    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    UIScrollSwipe* swipe = nullptr;
    std::vector<engine::Toggle*> toggles;
};

TEST_F(SwipeTest, SlowDragSnapsToTheNearestPage) {
    // From 0 the content reaches -200, which is 100 away from page 1 at -300 and 200 away from
    // page 0.
    Drag(-5, 40);  // 200 units in steps that never choose a page by direction
    EXPECT_EQ(swipe->currentPage, 1);
    EXPECT_FLOAT_EQ(x(), -300.0f);
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(swipe->swipe, -1);
}

TEST_F(SwipeTest, QuickFlickMovesOnePageOnly) {
    // The content reaches -520, nearer to page 2 at -600 than to page 1, so a snap by distance
    // would skip a page.
    Drag(-130, 4);  // far enough for page 2, but a flick moves one page
    EXPECT_EQ(swipe->currentPage, 1);
    EXPECT_FLOAT_EQ(x(), -300.0f);
    // Only 90 units, from -300 to -390, where page 1 is still the nearest; the direction of the
    // flick must be what selects page 2.
    Drag(-30, 3);
    EXPECT_EQ(swipe->currentPage, 2);
    EXPECT_FLOAT_EQ(x(), -600.0f);
    Drag(-30, 3);  // already on the last page
    EXPECT_EQ(swipe->currentPage, 2);
    EXPECT_FLOAT_EQ(x(), -600.0f);
}

TEST_F(SwipeTest, RightDragOnTheFirstPageSnapsBack) {
    // Pulls 120 units to the right, where no page exists, so the index must stay at 0 and the
    // content must return.
    Drag(30, 4);
    EXPECT_EQ(swipe->currentPage, 0);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    EXPECT_TRUE(toggles[0]->isOn());
}

TEST_F(SwipeTest, DragsAreIgnoredWhileRunning) {
    swipe->isRunning = true;
    // The same drag turns a page in the flick test above, so staying on page 0 is due to the flag
    // alone.
    Drag(-30, 3);
    EXPECT_EQ(swipe->currentPage, 0);
}

}  // namespace
