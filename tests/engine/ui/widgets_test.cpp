/*
 * Operates toggles, a slider and an input field as a user would, with pointer events at screen
 * points, and checks both the state and what the listeners were told. The elements stand around
 * the canvas centre at (270, 480), so a click there hits the widget under test. Listeners append
 * to vectors, which lets the tests check the order and number of notifications as well as the
 * final value. Text and keys go straight to the field through ReceiveText and ReceiveKey, and
 * count only while it has the focus.
 */
#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

using WidgetsTest = UITest;

TEST_F(WidgetsTest, ToggleGroupKeepsExactlyOneOn) {
    auto* group = canvasObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // The tabs are centred at x 120, 270 and 420, so a click at the canvas centre meets the
        // middle one.
        Image* background = ImageElement("tab", root(), {-150.0f + 150 * i, 0}, {100, 60});
        Image* check =
            ImageElement("check", &background->gameObject()->transform(), {0, 0}, {40, 40});
        check->SetRaycastTarget(false);
        auto* t = background->gameObject()->AddComponent<Toggle>();
        t->SetGraphic(check);
        t->SetGroup(group);
        // The list is captured by reference and the index by value, so each listener keeps its own
        // number after the loop moves on.
        t->onValueChanged +=
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); };
        toggles.push_back(t);
    }
    Idle();  // the group's start switches the first one on
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[0]->graphic()->enabled());
    // A single entry: the toggles that were off already report nothing.
    EXPECT_EQ(changes, std::vector<std::string>{"0+"});

    changes.clear();
    ClickAt({270, 480});  // the middle tab
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[0]->graphic()->enabled());
    // The old toggle reports that it is off before the new one reports that it is on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));

    changes.clear();
    ClickAt({270, 480});  // the last one on stays on
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_TRUE(changes.empty());

    // With this allowed, the same click that was refused just above turns the last toggle off.
    group->SetAllowSwitchOff(true);
    ClickAt({270, 480});
    EXPECT_FALSE(group->AnyTogglesOn());

    toggles[2]->SetIsOnWithoutNotify(true);
    // The group's rule also covers toggles switched on without a notification: turning on the
    // first has to turn off the third.
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[0]});
}

TEST_F(WidgetsTest, AToggleShowsItsActiveLookWithItsPartsOnlyWhileOn) {
    // A switch: a grey track with its knob at the left, and an active look of
    // a coloured pill with its own knob at the right.
    Image* track = ImageElement("switch", root(), {0, 0}, {190, 96});
    ImageElement("knob off", &track->gameObject()->transform(), {-47, 0}, {76, 76});
    Image* on = ImageElement("on", &track->gameObject()->transform(), {0, 0}, {190, 96});
    // A child of the active look and not of the track. Disabling the parent's image alone would
    // leave this knob drawn, so the toggle has to hide the children too.
    Image* knob = ImageElement("knob on", &on->gameObject()->transform(), {47, 0}, {76, 76});
    auto* toggle = track->gameObject()->AddComponent<Toggle>();
    toggle->SetGraphic(on);
    Idle();
    EXPECT_FALSE(on->enabled());
    EXPECT_FALSE(knob->gameObject()->activeInHierarchy()) << "off shows one knob, at the left";
    ClickAt({270, 480});
    EXPECT_TRUE(on->enabled());
    EXPECT_TRUE(knob->gameObject()->activeInHierarchy());
    // Skips the listeners but still has to update the look.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(knob->gameObject()->activeInHierarchy());
}

TEST_F(WidgetsTest, SliderFollowsThePressAndTheDrag) {
    // A 200-unit track from x 170 to 370 with a fill child.
    Image* track = ImageElement("slider", root(), {0, 0}, {200, 30});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    RectTransform* fill = Element("fill", &track->gameObject()->transform(), {}, {0, 0});
    slider->SetFillRect(fill);
    // A press at x gives (x - 170) / 200 * 10, so 220 means 2.5 and 320 means 7.5.
    slider->SetRange(0, 10);
    std::vector<float> values;
    slider->onValueChanged += [&values](float v) { values.push_back(v); };

    PressAt({220, 480});
    EXPECT_NEAR(slider->value(), 2.5f, 1e-4f) << "a press moves the value at once";
    MoveTo({223, 480});
    EXPECT_NEAR(slider->value(), 2.65f, 1e-4f) << "no drag threshold on a slider";
    MoveTo({320, 480});
    EXPECT_NEAR(slider->value(), 7.5f, 1e-4f);
    MoveTo({500, 480});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f) << "clamped at the maximum";
    ReleaseAt({500, 480});
    // One notification for the press and one for each of the three moves. The release at the same
    // point adds none.
    EXPECT_EQ(values.size(), 4u);
    EXPECT_NEAR(fill->screenRect().width, 200.0f, 1e-3f);

    slider->SetWholeNumbers(true);
    // 3.4 rounds to 3, and 3 / 10 of the 200-unit track is 60. The fill is checked straight after,
    // with no frame run in between.
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    EXPECT_NEAR(fill->screenRect().width, 60.0f, 1e-3f);
}

class InputFieldTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        Image* box = ImageElement("name", root(), {0, 0}, {300, 60});
        field = box->gameObject()->AddComponent<InputField>();
        auto* label = Element("text", &box->gameObject()->transform(), {}, {280, 50})
                          ->gameObject()
                          ->AddComponent<Text>();
        // Lets a click on the label's area land on the box, which carries the field.
        label->SetRaycastTarget(false);
        field->SetTextComponent(label);
        field->SetCharacterLimit(20);
        // Collects each finished text, so the tests can tell an edit that ended from one still
        // going on.
        field->onEndEdit += [this](const std::string& t) { ended.push_back(t); };
    }
    InputField* field = nullptr;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypedTextStopsAtTheCharacterLimit) {
    field->ReceiveText("ignored");
    EXPECT_EQ(field->text(), "") << "text reaches only the focused field";
    ClickAt({270, 480});
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(InputField::focused(), field);
    field->ReceiveText("Calorie");
    field->ReceiveText(" Dash Champion 2024!");
    // The first text takes 7 characters and leaves room for 13 of the second, so the rest is cut
    // off and the part that fits is kept.
    EXPECT_EQ(field->text(), "Calorie Dash Champio");
    field->ReceiveKey(InputField::Key::Backspace);
    // Backspace freed one place. The n takes it, and the accented letter after it finds the field
    // full.
    field->ReceiveText("\x01n\xc3\xa9");  // a control byte is dropped; é is one character
    EXPECT_EQ(field->text(), "Calorie Dash Champin");
    field->ReceiveKey(InputField::Key::Backspace);
    field->ReceiveText("\xc3\xa9");
    // Now 20 characters in 21 bytes: the limit counts characters, so the two-byte letter fits in
    // the last place.
    EXPECT_EQ(field->text(), "Calorie Dash Champi\xc3\xa9");
    // The limit holds for text set from code as well as for typed text.
    field->SetText("a name far longer than twenty characters");
    EXPECT_EQ(field->text(), "a name far longer th");
    EXPECT_TRUE(ended.empty());
}

TEST_F(InputFieldTest, EnterOrAPressElsewhereEndsTheEdit) {
    ClickAt({270, 480});
    field->ReceiveText("Runner");
    field->ReceiveKey(InputField::Key::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Runner"});

    ClickAt({270, 480});
    // The new focus keeps the earlier text and typing goes on at its end, hence "Runner42".
    field->ReceiveText("42");
    ClickAt({20, 20});
    EXPECT_EQ(ended, (std::vector<std::string>{"Runner", "Runner42"}));
    EXPECT_EQ(InputField::focused(), nullptr);

    ClickAt({270, 480});
    field->ReceiveText("xyz");
    // Brings back the text the field had when this focus began, so "xyz" is neither in the field
    // nor in the last text handed to onEndEdit.
    field->ReceiveKey(InputField::Key::Escape);
    EXPECT_EQ(field->text(), "Runner42") << "escape restores the text";
    EXPECT_EQ(ended.back(), "Runner42");
}

}  // namespace
}  // namespace uitest
