/*
 * Drives pointer input through the fixture's ClickAt, PressAt, MoveTo and ReleaseAt and checks
 * which object a raycast finds and which handlers then run. The tests share one scene: a button,
 * and over it a half-transparent cover inside a canvas group. While that group blocks raycasts the
 * cover takes the pointer, so a test that wants to reach the button switches the blocking off
 * first. Results are read back from the click counter, the button's pressed state, a drag log or
 * the list of raycast hits.
 */
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

class EventsTest : public UITest {
  protected:
    // A button at the centre and a panel over it inside a canvas group.
    void SetUp() override {
        UITest::SetUp();
        button = ImageElement("button", root(), {0, 0}, {200, 100})
                     ->gameObject()
                     ->AddComponent<Button>();
        button->onClick += [this] { ++clicks; };
        // Added after the button under the same parent, so it lies above it. It has no graphic of
        // its own and so does not appear among the raycast hits; only the cover inside it does.
        GameObject* overlay = Element("overlay", root(), {0, 0}, {540, 960})->gameObject();
        group = overlay->AddComponent<CanvasGroup>();
        // Spans x 70 to 470 and y 280 to 680, which hides the whole button (x 170 to 370, y 430 to
        // 530).
        cover = ImageElement("cover", &overlay->transform(), {0, 0}, {400, 400});
        cover->SetColor({0, 0, 0, 0.5f});
    }

    Button* button = nullptr;
    CanvasGroup* group = nullptr;
    Image* cover = nullptr;
    int clicks = 0;
    const Vector2 centre{270, 480};
};

TEST_F(EventsTest, GroupThatDoesNotBlockRaycastsLetsTheClickThrough) {
    group->SetBlocksRaycasts(false);
    ClickAt(centre);
    EXPECT_EQ(clicks, 1);

    // The count has to stay at 1 from here: a second click on the button would make it 2.
    group->SetBlocksRaycasts(true);
    ClickAt(centre);
    EXPECT_EQ(clicks, 1) << "the cover takes the click";
    EXPECT_EQ(EventSystem::RaycastAll(centre).front(), cover->gameObject());
}

TEST_F(EventsTest, NonInteractableGroupBlocksClicksOnItsButtons) {
    group->SetBlocksRaycasts(false);
    // This group sits on the button's own object, so its interactable flag governs that button and
    // not the cover.
    auto* buttonGroup = button->gameObject()->AddComponent<CanvasGroup>();
    buttonGroup->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    ClickAt(centre);
    EXPECT_EQ(clicks, 0);
    // Still under the pointer: it blocks what lies below.
    EXPECT_EQ(EventSystem::RaycastAll(centre).front(), button->gameObject());

    // The group's flag and the button's own flag must both be on. With both on the click counts;
    // with only the button's flag off the count stays at 1.
    buttonGroup->SetInteractable(true);
    ClickAt(centre);
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    ClickAt(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, ReleaseAwayFromTheButtonDoesNotClick) {
    group->SetBlocksRaycasts(false);
    PressAt(centre);
    EXPECT_TRUE(button->isPressed());
    // The point lies outside the button, so press and release land on different things and make no
    // click.
    MoveTo({20, 20});
    ReleaseAt({20, 20});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(EventsTest, RaycastAllListsTopmostFirstAcrossCanvases) {
    Image* child = ImageElement("child", &cover->gameObject()->transform(), {0, 0}, {50, 50});
    // As a later sibling it would come before the cover in the list if it took raycasts, so its
    // absence from the hits shows that the flag works.
    Image* hidden = ImageElement("no-raycast", root(), {0, 0}, {50, 50});
    hidden->SetRaycastTarget(false);
    GameObject* top = GameObject::Create("top canvas");
    top->AddComponent<Canvas>()->sortOrder = 5;
    Image* popup = ImageElement("popup", &top->transform(), {0, 0}, {60, 60});
    // Covers x 460 to 480. The probe at x 475 is past the cover's right edge at 470, so this image
    // is the only hit there.
    Image* far = ImageElement("far", root(), {200, 0}, {20, 20});

    std::vector<GameObject*> hits = EventSystem::RaycastAll(centre);
    std::vector<GameObject*> expected = {popup->gameObject(), child->gameObject(),
                                         cover->gameObject(), button->gameObject()};
    EXPECT_EQ(hits, expected);
    EXPECT_TRUE(EventSystem::IsPointerOverUI(centre));
    EXPECT_EQ(EventSystem::RaycastAll({475, 480}), std::vector<GameObject*>{far->gameObject()});
    EXPECT_FALSE(EventSystem::IsPointerOverUI({5, 5}));

    // An inactive canvas drops out of the raycast with all it holds, which leaves the cover's
    // child in front.
    top->SetActive(false);
    EXPECT_EQ(EventSystem::RaycastAll(centre).front(), child->gameObject());
}

// The one-walk question a finger asks at several points must answer as the
// full list does at each: under masks, groups that let rays through, and
// canvases sorted above one another.
TEST_F(EventsTest, TopmostAtSeveralPointsIsTheFrontOfEachPointsList) {
    group->SetBlocksRaycasts(false);
    RectTransform* window = Element("window", root(), {-100, 100}, {120, 120});
    window->gameObject()->AddComponent<RectMask>();
    // Wider than the 120-unit window, so the mask has to cut the hits at both sides.
    ImageElement("wide", &window->gameObject()->transform(), {0, 0}, {300, 60});
    GameObject* top = GameObject::Create("top canvas");
    top->AddComponent<Canvas>()->sortOrder = 3;
    ImageElement("popup", &top->transform(), {60, -60}, {90, 200});
    std::vector<Vector2> points;
    for (float x = 0; x <= 540; x += 30)
        for (float y = 200; y <= 760; y += 40)
            points.push_back({x, y});
    // Filled with an object that has no graphic and so can't be a right answer. A slot the call
    // leaves unwritten then fails the comparison, even at a point where nullptr is expected.
    std::vector<GameObject*> topmost(points.size(), top);  // overwritten
    UI::RaycastTopmost(points.data(), points.size(), topmost.data());
    int hits = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        std::vector<GameObject*> all = UI::RaycastAll(points[i]);
        EXPECT_EQ(topmost[i], all.empty() ? nullptr : all.front())
            << "at " << points[i].x << ", " << points[i].y;
        EXPECT_EQ(UI::RaycastTopmost(points[i]), topmost[i]);
        hits += topmost[i] != nullptr;
    }
    // The grid has 19 by 15 points, 285 in all. Both hits and misses must occur among them, or the
    // comparisons above would prove little.
    EXPECT_GT(hits, 10);
    EXPECT_LT(hits, static_cast<int>(points.size()));
}

TEST_F(EventsTest, ChildGraphicPassesItsClickToTheButton) {
    group->SetBlocksRaycasts(false);
    // The icon lies over the button's centre and is hit first. It has no click handler, so the
    // click has to climb to its parent.
    GameObject* icon =
        Element("icon", &button->gameObject()->transform(), {0, 0}, {100, 40})->gameObject();
    icon->AddComponent<Image>();
    ClickAt(centre);
    EXPECT_EQ(clicks, 1);
}

// Records which handlers ran, for the bubbling rules.
class DragRecorder : public UIBehaviour,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
  public:
    void OnBeginDrag(PointerEventData& e) override {
        log.push_back("begin");
        EXPECT_TRUE(e.dragging);
    }
    void OnDrag(PointerEventData& e) override {
        log.push_back("drag");
        // Adding up the deltas shows whether any part of the movement is lost or counted twice.
        total += e.delta;
    }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
    std::vector<std::string> log;
    Vector2 total;
};

TEST_F(EventsTest, DragsBubbleToTheNearestDragHandlerPastTheThreshold) {
    group->SetBlocksRaycasts(false);
    // Placed on the canvas object, above the button in the tree, so the drag has to climb past the
    // button to reach it.
    auto* recorder = canvasObject->AddComponent<DragRecorder>();
    EventSystem::SetDragThreshold(10);
    PressAt(centre);
    MoveTo(centre + Vector2{6, 0});
    EXPECT_TRUE(recorder->log.empty()) << "below the threshold";
    EXPECT_TRUE(button->isPressed());
    MoveTo(centre + Vector2{16, 0});
    MoveTo(centre + Vector2{30, 0});
    ReleaseAt(centre + Vector2{30, 0});
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    // The first drag event covers 6 to 16 and the second 16 to 30, so 10 + 14 = 24. The 6 units
    // moved below the threshold are not included.
    EXPECT_FLOAT_EQ(recorder->total.x, 24.0f);
    EXPECT_EQ(clicks, 0) << "a drag taken elsewhere cancels the click";
    EXPECT_FALSE(button->isPressed());
}

TEST_F(EventsTest, ClonedButtonClicksOnItsOwn) {
    group->SetBlocksRaycasts(false);
    GameObject* slot = button->gameObject();
    Image* icon = ImageElement("icon", &slot->transform(), {0, 0}, {40, 40});
    // The target is a child of the button, so the clone has to point to its own copy of the icon
    // and not to the original's.
    button->SetTargetGraphic(icon);
    GameObject* copy = Instantiate(*slot, root());
    auto* copyRect = copy->GetComponent<RectTransform>();
    // Puts the copy's centre at y 780, above the cover's top edge at 680 and clear of the original
    // button.
    copyRect->SetAnchoredPosition({0, 300});
    auto* copyButton = copy->GetComponent<Button>();
    ASSERT_NE(copyButton, nullptr);
    EXPECT_EQ(copyButton->targetGraphic(),
              copy->transform().GetChild(0)->gameObject()->GetComponent<Image>());
    int copyClicks = 0;
    copyButton->onClick += [&copyClicks] { ++copyClicks; };
    ClickAt({270, 780});
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(clicks, 0) << "listeners stay with the original";
    EXPECT_FLOAT_EQ(copyRect->size().x, 200.0f);
}

}  // namespace
}  // namespace uitest
