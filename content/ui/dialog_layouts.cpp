// The dialogs: settings with the sound, music and haptic switches, and the
// rate-us prompt with its five stars.

#include "content/ui/screen_builders.h"
#include "content/ui/ui_sprites.h"
#include "game/ui/settings_screens.h"
#include "game/ui/ui_blurred_still.h"

namespace Content::Screens {

using namespace UIStyle;
using engine::Ref;

namespace {
// A row of the panel (860 wide): icon chip, name, switch, each in its own
// room so the switch never covers the name.
engine::Toggle* SettingRow(engine::Transform* panel, float y, const std::string& name,
                           const UISprite& icon, Color color) {
    // The chip's name is built from the row's name, so "SOUND" gives "SOUND Icon" and "SOUND
    // Switch", which keeps the three rows' objects apart in the hierarchy.
    engine::Image* chip = Panel(name + " Icon", panel, kTop, {-290, y}, {130, 130}, color, 40);
    Icon("Icon", T(chip), kCentre, {0, 0}, {84, 84}, icon);
    engine::Text* label = Label(name, panel, kTop, {-200, y}, {300, 120}, name, 62, Color::white(),
                                engine::TextAnchor::MiddleLeft);
    // With the pivot on its left edge, x = -200 is where the name starts rather than its middle,
    // so the 300 wide label runs from -200 to 100 and ends short of the switch placed at 270.
    label->rectTransform()->SetPivot({0, 0.5f});
    label->SetBestFit(true, 36, 62);
    return Switch(name + " Switch", panel, kTop, {270, y}, kGreen);
}
}  // namespace

void BuildSettings(UIManager& ui) {
    auto* settings = AddScreen<UISettings>(ui, "UISettings");
    engine::Transform* root = T(settings);
    UIBlurredStill::AddTo(*root);
    Backdrop(root);
    engine::Image* panel = Panel("Panel", root, kCentre, {0, 40}, {860, 1060}, kBlue, 70);
    settings->panel = panel->rectTransform();
    Label("Title", T(panel), kTop, {0, -110}, {800, 140}, "SETTINGS", 100);
    // The handlers copy this Ref, because the local is gone by the time a switch or button fires,
    // and each one tests it before calling into the screen.
    Ref<UISettings> ref(settings);
    // Rows step down by 170 (-290, -460, -630). The policy text sits 250 above the bottom of the
    // 1060 high panel, which is 810 below its top, so a fourth row at -800 would land on it.
    settings->soundToggle = SettingRow(T(panel), -290, "SOUND", Sprites::Sound(), kOrange);
    settings->soundToggle->onValueChanged += [ref](bool on) {
        if (ref) ref->SetSound(on);
    };
    settings->musicToggle = SettingRow(T(panel), -460, "MUSIC", Sprites::Music(), kPink);
    settings->musicToggle->onValueChanged += [ref](bool on) {
        if (ref) ref->SetMusic(on);
    };
    settings->hapticToggle = SettingRow(T(panel), -630, "HAPTIC", Sprites::Vibration(), kPurple);
    settings->hapticToggle->onValueChanged += [ref](bool on) {
        if (ref) ref->SetHaptic(on);
    };
    engine::Text* policy =
        Label("Privacy Policy", T(panel), kBottom, {0, 250}, {600, 90}, "Privacy Policy", 46);
    // The text is the hit area of the Button added next, so it has to accept raycasts for a tap to
    // reach onClick.
    policy->SetRaycastTarget(true);
    policy->gameObject()->AddComponent<engine::Button>()->onClick += [ref] {
        if (ref) ref->Policy();
    };
    BigButton("Close", T(panel), kBottom, {0, 110}, {460, 150}, "OK", kGreen)->onClick += [ref] {
        if (ref) ref->Close();
    };
    Finish(settings);
}

void BuildRateUs(UIManager& ui) {
    auto* rate = AddScreen<UIRateUs>(ui, "UIRateUs");
    engine::Transform* root = T(rate);
    Backdrop(root);
    engine::Image* panel = Panel("Panel", root, kCentre, {0, 40}, {900, 900}, kCream, 70);
    Label("Title", T(panel), kTop, {0, -120}, {840, 130}, "ENJOYING IT?", 92, kOrange);
    Label("Ask", T(panel), kTop, {0, -250}, {840, 90}, "Rate us with five stars!", 54, kBlue);
    Ref<UIRateUs> ref(rate);
    for (int i = 0; i < 5; ++i) {
        // i - 2 centres the five stars on the panel: x runs -320, -160, 0, 160, 320. At 150 wide
        // they leave gaps of 10.
        engine::Image* back = Icon("Star " + std::to_string(i + 1), T(panel), kCentre,
                                   {(i - 2) * 160.0f, 20}, {150, 150}, Sprites::Star(), kGrey);
        back->SetRaycastTarget(true);
        // The gold star is a child of the grey one at the same size, so lighting a star means
        // activating the child. The grey star below stays active and keeps taking the taps.
        engine::Image* lit =
            Icon("Lit", T(back), kCentre, {0, 0}, {150, 150}, Sprites::Star(), kGold);
        lit->gameObject()->SetActive(false);
        // Pushed from left to right, so stars[i] belongs to the rating i + 1 that the handler
        // below passes on: the third star is stars[2] and calls SetStar(3).
        rate->stars.push_back(lit->rectTransform());
        back->gameObject()->AddComponent<engine::Button>()->onClick += [ref, i] {
            if (ref) ref->SetStar(i + 1);
        };
    }
    rate->rateUsButton = BigButton("Rate", T(panel), kBottom, {0, 250}, {520, 160}, "RATE", kGreen);
    // RATE starts locked, since no star is lit when the screen is built.
    rate->rateUsButton->SetInteractable(false);
    rate->rateUsButton->transition = engine::Selectable::Transition::ColorTint;
    rate->rateUsButton->onClick += [ref] {
        if (ref) ref->RateUs();
    };
    engine::Text* later =
        Label("Later", T(panel), kBottom, {0, 90}, {500, 90}, "Not now", 50, kGrey);
    later->SetRaycastTarget(true);
    later->gameObject()->AddComponent<engine::Button>()->onClick += [ref] {
        if (ref) ref->Hide();
    };
    Finish(rate);
}

}  // namespace Content::Screens
