// The screens around a run: the in-run HUD with its progress bar, key row
// and touch bar; the start screen; the pause screen; the debug controls.

#include "content/finish/finish_templates.h"
#include "content/ui/screen_builders.h"
#include "content/ui/ui_sprites.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "game/core/user.h"
#include "game/core/user_data.h"
#include "game/ui/run_screens.h"
#include "game/ui/settings_screens.h"
#include "game/ui/ui_blurred_still.h"
#include "game/ui/ui_keys.h"
#include "game/ui/ui_press_area.h"
#include "game/ui/ui_tutorial.h"

namespace Content::Screens {

using namespace UIStyle;
using engine::Ref;

namespace {
template <typename T>
void OpenModule() {
    // The screen is looked up at the click and not while building, so it may be built later than
    // the button that opens it. If there is none, the click does nothing.
    if (T* screen = UIManager::GetModule<T>()) screen->Show();
}

// The row of three chest keys: dim slots with the golden keys over them.
void BuildKeys(UIManager& ui, engine::Transform* parent) {
    engine::RectTransform* row = Node("UIKeys", parent, kTop, {0, -500}, {330, 110});
    auto* keys = row->gameObject()->AddComponent<UIKeys>();
    keys->canvas = Group(row->gameObject(), 1.0f, false);
    keys->keySprite = Sprites::Key();
    for (int i = 0; i < UIKeys::kSlots; ++i) {
        // i - 1 centres exactly three slots, at -110, 0 and 110 in a row 330 wide; another kSlots
        // would need a new offset and width.
        engine::Image* slot = Panel("Slot " + std::to_string(i), T(row), kCentre,
                                    {(i - 1) * 110.0f, 0}, {96, 96}, {0, 0, 0, 0.28f}, 48, false);
        Icon("Empty", T(slot), kCentre, {0, 0}, {70, 70}, Sprites::Key(), {0, 0, 0, 0.35f});
        // The golden key is a little larger than the dim one and made after it, so it hides the
        // dim one while shown. The list runs from left to right.
        keys->unlockedKeysIcons.push_back(
            Icon("Key", T(slot), kCentre, {0, 0}, {78, 78}, Sprites::Key()));
    }
    // The row is not made through AddScreen, so it has to list itself with the manager.
    ui.modules.push_back(keys);
}
}  // namespace

void BuildGame(UIManager& ui) {
    auto* game = AddScreen<HC::Core::UIGame>(ui, "UIGame");
    game->canvas->SetBlocksRaycasts(true);
    engine::Transform* root = T(game);

    engine::RectTransform* bar = Node("Progress", root, kTop, {0, -370}, {760, 120});
    // The bar starts at alpha zero; UIGame gets the group to fade it in.
    game->progressCanvas = Group(bar->gameObject(), 0.0f, false);
    Panel("Track", T(bar), kCentre, {0, 0}, {600, 44}, {1, 1, 1, 0.85f}, 22);
    // The area is 12 smaller than the track both ways, so a margin of 6 stays visible around the
    // fill.
    engine::RectTransform* area = Node("Fill Area", T(bar), kCentre, {0, 0}, {588, 32});
    engine::Image* fill = Panel("Fill", T(area), kCentre, {0, 0}, {588, 32}, kGreen, 16, false);
    // The fill takes its extent from its parent area, which lets the slider size it as a share of
    // that area.
    fill->rectTransform()->Stretch();
    auto* slider = bar->gameObject()->AddComponent<engine::Slider>();
    slider->SetFillRect(fill->rectTransform());
    // The slider only displays progress: it takes no input, and without a transition the disabled
    // state does not change its look.
    slider->SetInteractable(false);
    slider->transition = engine::Selectable::Transition::None;
    game->slideProgress = slider;
    engine::Image* badge =
        Panel("Level Badge", T(bar), {0, 0.5f}, {20, 0}, {120, 120}, kOrange, 60);
    game->levelProgress = Label("Level", T(badge), kCentre, {0, 0}, {120, 120}, "1", 60);
    Icon("Goal", T(bar), kRight, {-20, 0}, {96, 96}, Sprites::Star(), kGold);

    engine::Button* pause =
        RoundButton("Pause", root, kTopLeft, {110, -110}, 130, Sprites::Pause(), kBlue);
    pause->onClick += [game = Ref<HC::Core::UIGame>(game)] {
        if (game) game->ClickPause();
    };
    game->pauseButton = pause->gameObject();
    // The button starts inactive, and UIGame keeps its object, not the Button, to switch it on and
    // off.
    pause->gameObject()->SetActive(false);
    BuildKeys(ui, root);

    // The trampoline's touch bar: the dial on top, the words and the hand
    // below it, each in its own room.
    engine::RectTransform* touch = Node("Touch Bar", root, kBottom, {0, 500}, {720, 620});
    game->touchBarGroup = Group(touch->gameObject(), 0.0f, false);
    Panel("Back", T(touch), kCentre, {0, 0}, {720, 620}, {1, 1, 1, 0.92f}, 60);
    BuildRunScaleBar(T(touch));
    // Hand and words share one row: the hand spans x -330 to -210 and the label -180 to 260, so
    // they stay 30 apart.
    Icon("Hand", T(touch), kCentre, {-270, -215}, {120, 120}, Sprites::Hand());
    engine::Text* tap =
        Label("Tap", T(touch), kCentre, {40, -215}, {440, 130}, "TAP! TAP!", 90, kPink);
    tap->SetBestFit(true, 50, 90);
    // Inactive as well as at alpha zero, so both have to change before the touch bar is seen.
    touch->gameObject()->SetActive(false);
    Finish(game);
}

void BuildStart(UIManager& ui) {
    auto* start = AddScreen<HC::Core::UIStart>(ui, "UIStart");
    engine::Transform* root = T(start);

    // The whole screen is the start control; the widgets above it keep their
    // own. The run starts as the finger goes down, and that touch steers.
    engine::Image* area = Fill("Play Area", root)->gameObject()->AddComponent<engine::Image>();
    // The clear image draws nothing but gives the press area something to hit. It is the screen's
    // first child, so the widgets made after it lie above and get their presses first.
    area->SetColor(kClear);
    auto* play = area->gameObject()->AddComponent<UIPressArea>();
    play->onPress += [start = Ref<HC::Core::UIStart>(start)] {
        if (start) start->ClickPlay();
    };

    // Title and name stay above the runner's head bar.
    Label("Title", root, kTop, {0, -650}, {1040, 170}, "CALORIE DASH", 124, kGold);
    engine::Image* field = Panel("Nickname", root, kTop, {0, -800}, {560, 104}, kCream, 52);
    engine::Text* typed = Label("Text", T(field), kCentre, {0, 0}, {500, 96}, "", 52, kInk);
    typed->SetOutlineWidth(0);
    auto* input = field->gameObject()->AddComponent<engine::InputField>();
    // The field shows the typed name in this label. Its width of 500 leaves 30 free at either end
    // of the 560 panel.
    input->SetTextComponent(typed);
    // The limit comes from UIStart, so the field and the screen that receives the name share one
    // number.
    input->SetCharacterLimit(HC::Core::UIStart::kNicknameLimit);
    // The name is passed on when editing ends, not at each keystroke.
    input->onEndEdit += [start = Ref<HC::Core::UIStart>(start)](const std::string& name) {
        if (start) start->OnNicknameEdited(name);
    };
    start->nameField = input;

    // The swaying hand belongs to the tutorial overlay, but it is drawn inside
    // this screen so that it leaves with it when the run starts.
    start->hand =
        Label("Hold", root, kBottom, {0, 300}, {1000, 110}, "HOLD & DRAG TO RUN", 70)->gameObject();
    // The tutorial must be built before this screen for the hand to be moved; without it, or
    // without its drag group, the start screen simply has no hand. The tutorial keeps its pointer
    // to the group, and false keeps the group's local placement under the new parent.
    if (auto* tutorial = ui.GetModuleDirect<HC::Core::UITutorial>();
        tutorial && tutorial->dragGroup)
        T(tutorial->dragGroup)->SetParent(root, false);

    engine::Button* settings =
        RoundButton("Settings", root, kTopLeft, {110, -110}, 130, Sprites::Gear(), kPurple);
    settings->onClick += [] { OpenModule<UISettings>(); };
    Finish(start);
}

void BuildHome(UIManager& ui) {
    auto* home = AddScreen<UIHome>(ui, "UIHome");
    engine::Transform* root = T(home);
    // Added first so that the still lies behind the backdrop and the panel.
    UIBlurredStill::AddTo(*root);
    Backdrop(root);
    engine::Image* panel = Panel("Panel", root, kCentre, {0, 60}, {820, 900}, kCream, 70);
    Label("Title", T(panel), kTop, {0, -120}, {760, 140}, "PAUSED", 110, kOrange);
    // Resume and Home each copy this Ref and test it at the click, so neither reaches a screen
    // that is gone.
    Ref<UIHome> ref(home);
    BigButton("Resume", T(panel), kCentre, {0, 40}, {580, 170}, "RESUME", kGreen, Sprites::Play())
        ->onClick += [ref] {
        if (ref) ref->ClickResume();
    };
    BigButton("Home", T(panel), kCentre, {0, -170}, {580, 170}, "HOME", kOrange, Sprites::Home())
        ->onClick += [ref] {
        if (ref) ref->ClickHome();
    };
    RoundButton("Settings", T(panel), kBottom, {0, 40}, 130, Sprites::Gear(), kPurple)->onClick +=
        [] { OpenModule<UISettings>(); };
    Finish(home);
}

void BuildDebug(UIManager& ui) {
    auto* debug = AddScreen<HC::Core::UIDebug>(ui, "UIDebug");
    engine::Transform* root = T(debug);
    const std::pair<const char*, engine::Color> buttons[] = {
        {"WIN", kGreen}, {"FAIL", kRed}, {"+1000", kGold}};
    // The index ties a button to its action in the handler, so the table and the checks on i must
    // keep the same order. The buttons stack upwards at y 110, 240 and 370, with 20 between them.
    for (int i = 0; i < 3; ++i) {
        engine::Button* b =
            BigButton(std::string("Debug ") + buttons[i].first, root, kBottomLeft,
                      {150, 110 + i * 130.0f}, {240, 110}, buttons[i].first, buttons[i].second);
        // i is copied because the handler runs long after the loop. The player and the wallet are
        // looked up at the click, and a missing one turns the button into a no-op.
        b->onClick += [i] {
            auto* user = HC::Core::User::instance;
            if (i == 0 && user) user->Win();
            if (i == 1 && user) user->Fail();
            if (i == 2 && UserData::instance)
                UserData::instance->AddMoneys(1000, MoneyType::MainCurrency, 0.5f);
        };
    }
    Finish(debug);
}

}  // namespace Content::Screens
