// The run widgets on their own: the tap dial's zones and the attention
// animation of buttons.

#include "../core/game_fixture.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/run_widgets/touch_bar.h"
#include "game/ui/run_widgets/ui_perfect_button.h"
#include "game/ui/run_widgets/ui_runing_scale_bar.h"

namespace {
using engine::GameObject;

// Builds each widget by hand in an otherwise empty scene and drives it through its public calls.
// Dial supplies a tap dial with fixed zones, and Classify taps it at a chosen angle. The button
// and hint tests set up their own objects. There the order of adding components matters, because
// the widget reads its neighbours and its scale as it is added.
class RunWidgetsTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::SceneManager::Register(
            "Widgets", [](engine::Scene&) {}, 1);
        engine::SceneManager::LoadSceneImmediate(1);
    }
    UIRuningScaleBar* Dial() {
        GameObject* go = GameObject::Create("Dial");
        go->AddComponent<engine::RectTransform>();
        auto* bar = go->AddComponent<UIRuningScaleBar>();
        GameObject* arrow = GameObject::Create("Arrow", &go->transform());
        bar->pointToRotation = arrow->AddComponent<engine::RectTransform>();
        bar->startAwake = false;
        // A range holds two intervals, each with its upper bound first: the first pair serves
        // angles up to 85, the second pair those above. Red is thus 0..30 and 150..360, and small
        // yellow is 30..50 and 130..150.
        bar->rangeRed = {30, 0, 360, 150};
        bar->rangeSmallYellow = {50, 30, 150, 130};
        bar->rangeYellow = {65, 50, 130, 115};
        bar->rangeSmallGreen = {78, 65, 115, 102};
        bar->rangeGreen = {86, 78, 102, 80};
        return bar;
    }
    static int Classify(UIRuningScaleBar* bar, float angle, int previous) {
        // The old result goes in first, so a tap that hits no zone can be seen to leave it alone.
        bar->state = previous;
        bar->pointToRotation->transform()->SetLocalEulerAngles({0, 0, angle});
        bar->SetTap();
        return bar->state;
    }
};

TEST_F(RunWidgetsTest, TheDialClassifiesByOpenIntervalsOnEachSide) {
    UIRuningScaleBar* bar = Dial();
    struct Case {
        float angle;
        int zone;
    } cases[] = {
        {10, 0},   {40, 1}, {55, 2},
        {70, 3},   {82, 4}, {90, 4},  // above 85 the second entries hold: green 80..102
        {140, 1},                     // small yellow on the second side
        {160, 0},                     // red on the second side
        {30, -1},                     // a bound belongs to neither zone beside it
        {50, -1},                     //
        {102, -1},                    //
        {78, -1},                     // small green / green on the first side
    };
    // Bounds are excluded on both sides. 78 ends small green (65..78) and starts green (78..86),
    // so it lies in neither and gives -1.
    for (const Case& c : cases)
        EXPECT_EQ(bar->ZoneAt(c.angle), c.zone) << "angle " << c.angle;
}

TEST_F(RunWidgetsTest, ATapOutsideEveryZoneKeepsTheLastResult) {
    UIRuningScaleBar* bar = Dial();
    bar->rangeGreen = {84, 78, 102, 86};  // leaves 84..86 uncovered
    EXPECT_EQ(Classify(bar, 70.0f, 0), 3);
    EXPECT_NEAR(bar->arrowStat, 70.0f, 1e-3f);
    // 84.5 is still on the first side, where green now ends at 84. 85.5 is on the second, where
    // green starts at 86. Neither tap finds a zone, so 3 and 1 stay as they were.
    EXPECT_EQ(Classify(bar, 84.5f, 3), 3);
    EXPECT_EQ(Classify(bar, 85.5f, 1), 1);
    EXPECT_EQ(Classify(bar, 95.0f, 1), 4);
}

TEST_F(RunWidgetsTest, TheDialSwingsBetweenItsEndsUntilStopped) {
    UIRuningScaleBar* bar = Dial();
    bar->minAngle = 10;
    bar->maxAngle = 170;
    Frames(1);
    bar->StartMoveSlider(0.5f, engine::Ease::Linear);
    // The swing is linear, so about half of the 160 degrees should be done here, and nearly all of
    // them after fifteen frames more.
    Frames(15);
    float a = bar->pointToRotation->transform()->localEulerAngles().z;
    EXPECT_GT(a, 60.0f);
    Frames(15);
    a = bar->pointToRotation->transform()->localEulerAngles().z;
    EXPECT_NEAR(a, 170.0f, 6.0f);
    // The angle was read before Stop, so the later comparison also catches an arrow that snaps to
    // some other place on stopping.
    bar->Stop();
    EXPECT_TRUE(bar->isDown);
    Frames(10);
    EXPECT_FLOAT_EQ(bar->pointToRotation->transform()->localEulerAngles().z, a);
}

TEST_F(RunWidgetsTest, AttentionAnimationStartsAndStopsOnce) {
    GameObject* go = GameObject::Create("Button");
    go->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 120});
    go->transform().SetLocalScale({2, 2, 2});
    auto* button = go->AddComponent<engine::Button>();
    // Added last on purpose: it finds the Button already on the object, records the current scale
    // of 2 as lastScale and starts playing at once.
    auto* perfect = go->AddComponent<UIPerfectButton>();
    EXPECT_EQ(perfect->button, button);
    ASSERT_TRUE(perfect->isPlaying);
    EXPECT_EQ(perfect->lastScale, engine::Vector3(2, 2, 2));
    Frames(30);

    button->SetInteractable(false);
    perfect->PlayAnimation(true);  // already playing: only interactable again
    EXPECT_TRUE(button->interactable());
    EXPECT_TRUE(perfect->sequence.IsActive());

    perfect->StopAnimation(false);
    EXPECT_FALSE(perfect->isPlaying);
    EXPECT_EQ(go->transform().localScale(), engine::Vector3(2, 2, 2));
    // A scale other than lastScale is planted here, so a second stop that restored 2 would show.
    go->transform().SetLocalScale({3, 3, 3});
    perfect->StopAnimation(false);  // stopped: nothing changes
    EXPECT_EQ(go->transform().localScale(), engine::Vector3(3, 3, 3));
    EXPECT_TRUE(button->interactable());
    // The argument still counts when nothing is playing: true switches the button off, while false
    // left it usable.
    perfect->StopAnimation(true);
    EXPECT_FALSE(button->interactable());
}

TEST_F(RunWidgetsTest, TheTouchHintGoesAwayAtTheFirstTap) {
    GameObject* go = GameObject::Create("Hint");
    go->AddComponent<engine::RectTransform>();
    GameObject* hand = GameObject::Create("Hand", &go->transform());
    hand->AddComponent<engine::RectTransform>();
    auto* bar = go->AddComponent<TouchBar>();
    bar->slider = hand->AddComponent<engine::Image>();
    Frames(40);
    EXPECT_TRUE(bar->startTween.IsActive());
    // Tap must both hide the hint and end its tween, or the tween would outlive the hint it
    // animates.
    bar->Tap();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(bar->startTween.IsActive());
}

}  // namespace
