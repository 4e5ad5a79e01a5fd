// The menus of the start screen: its shop and upgrades buttons, and the
// upgrades screen with a card for each upgrade.

#include "content/meta/meta_screens.h"
#include "content/ui/meta_sprites.h"
#include "content/ui/reward_sprites.h"
#include "content/ui/ui_sprites.h"
#include "game/core/user_data.h"
#include "game/meta/shop/ui_shop.h"
#include "game/meta/upgrades/upgrades_ui.h"
#include "game/ui/ui_start.h"

namespace Content::Screens {

using namespace UIStyle;
using engine::Ref;
using engine::Vector2;

// The corner radius is half the height, which rounds the ends into a pill: the 66-high effect
// badge gets a radius of 33. Raycasts are off on the back so the badge does not catch taps meant
// for what lies beneath it. It returns the label and not the panel, because callers keep the text
// to rewrite it later.
engine::Text* Badge(engine::Transform* parent, const std::string& name, Vector2 anchor, Vector2 pos,
                    Vector2 size, Color color, const std::string& text, float fontSize) {
    engine::Image* back = Panel(name, parent, anchor, pos, size, color, size.y * 0.5f, false);
    back->SetRaycastTarget(false);
    return Label("Text", T(back), kCentre, {0, 0}, size, text, fontSize);
}

namespace {
// A round button with its name under it, opening a screen from the start screen.
engine::Button* MenuButton(engine::Transform* parent, const char* name, Vector2 anchor, Vector2 pos,
                           const UISprite& icon, Color color) {
    engine::Button* b = RoundButton(name, parent, anchor, pos, 170, icon, color);
    // The name serves as both object name and caption, so rewording the caption also renames the
    // button's object.
    Label("Name", T(b), kBottom, {0, -36}, {280, 64}, name, 38);
    return b;
}

// Builds card i and appends its slot to the screen. Calls must come in rising order of i, starting
// from an empty slot list: the card reads upgrades[i], the buy handler purchases i, and the slot
// lands at whatever place push_back gives it, so a skipped or swapped call would make slots and
// upgrades disagree. The upgrades list must already be filled, since the index is not checked
// here.
void UpgradeCard(UpgradesUI* screen, engine::Transform* panel, int i, const UISprite& icon,
                 Color color) {
    const Upgrade& u = screen->upgrades[i];
    // Cards are 300 tall and step by 330, which leaves 30 between neighbours: their offsets are
    // -330, -660 and -990.
    engine::Image* card =
        Panel(u.name, panel, kTop, {0, -330 - i * 330.0f}, {900, 300}, kCream, 50);
    engine::Image* chip = Panel("Chip", T(card), {0, 0.5f}, {120, 0}, {170, 170}, color, 50);
    Icon("Icon", T(chip), kCentre, {0, 0}, {110, 110}, icon);
    Label("Title", T(card), kTopLeft, {420, -54}, {390, 70}, u.title, 54, kOrange,
          engine::TextAnchor::MiddleLeft)
        ->SetBestFit(true, 30, 54);
    // What a level gives, in full: two lines between the title and the badges.
    engine::Text* what = Label("What", T(card), kTopLeft, {420, -135}, {390, 86}, u.description, 34,
                               kInk, engine::TextAnchor::MiddleLeft);
    what->SetOutlineWidth(0);
    // Wrapping and best fit work together: the text breaks at 390 wide, then shrinks from 34 down
    // to 24 to stay within the 86 of height.
    what->SetWrap(true);
    what->SetBestFit(true, 24, 34);
    // Gathers the parts that change after building. It is filled piece by piece and stored at the
    // end, so a part assigned after the push_back would not reach the screen.
    UIUpgradeSlot slot;
    slot.effectText = Badge(T(card), "Effect", kTopLeft, {340, -222}, {230, 66}, kBlue, "", 38);
    slot.effectText->SetBestFit(true, 24, 38);
    Label("Level Caption", T(card), kTopLeft, {505, -222}, {90, 66}, "LVL", 36, kPurple,
          engine::TextAnchor::MiddleRight);
    slot.levelText = Badge(T(card), "Level", kTopLeft, {590, -222}, {70, 66}, kPurple, "1", 40);

    engine::Button* b = BigButton("Buy", T(card), kRight, {-140, 0}, {230, 140}, "", kGreen);
    b->transition = engine::Selectable::Transition::ColorTint;
    slot.perfectButton = b->gameObject()->AddComponent<UIPerfectButton>();
    // The attention animation does not start by itself when the button appears; other code has to
    // start it.
    slot.perfectButton->playOnAwake = false;
    slot.perfectButton->button = b;
    // The price group and the video group cover the same 230 by 140 area of the button, so just
    // one of them should be active at a time. The video group is switched off below, which makes
    // the price the starting look.
    slot.normalGroup = Node("Money", T(b), kCentre, {0, 0}, {230, 140});
    Icon("Coin", T(slot.normalGroup), {0, 0.5f}, {50, 0}, {70, 70}, Sprites::Coin());
    slot.upgradeValue = Label("Price", T(slot.normalGroup), kCentre, {30, 0}, {150, 120}, "0", 56);
    slot.upgradeValue->SetBestFit(true, 30, 56);
    slot.adGroup = Node("Video", T(b), kCentre, {0, 0}, {230, 140});
    Icon("Video", T(slot.adGroup), {0, 0.5f}, {50, 0}, {76, 76}, Sprites::Video());
    Label("Free", T(slot.adGroup), kCentre, {32, 0}, {150, 120}, "FREE", 50);
    slot.adGroup->gameObject()->SetActive(false);
    // The mark is a child of this red panel, so toggling the one stored rect shows or hides both.
    slot.notifications =
        Panel("Badge", T(b), kTopRight, {-10, -10}, {56, 56}, kRed, 28, false)->rectTransform();
    Label("Mark", T(slot.notifications), kCentre, {0, 0}, {56, 56}, "!", 44);
    // The handler holds a Ref and tests it, so a click that arrives after the screen is gone does
    // nothing. The index is captured by value because the caller's loop variable moves on.
    Ref<UpgradesUI> ref(screen);
    b->onClick += [ref, i] {
        if (ref) ref->PurchaseUpgrade(i);
    };
    screen->slots.push_back(slot);
}
}  // namespace

// Builds the upgrades screen. The upgrade list has to be set before the card loop, which takes its
// count, titles and descriptions from it.
void BuildUpgrades(UIManager& ui, UserData* wallet) {
    auto* screen = AddScreen<UpgradesUI>(ui, "UpgradesUI");
    screen->upgrades = SharedUpgrades();
    screen->currencyInterface = wallet;
    engine::Transform* root = T(screen);
    Backdrop(root, {0.16f, 0.30f, 0.55f, 1});
    Ref<UpgradesUI> ref(screen);
    RoundButton("Back", root, kTopLeft, {110, -110}, 130, Sprites::ArrowLeft(), kPink)->onClick +=
        [ref] {
            if (ref) ref->Hide();
        };
    Label("Title", root, kTop, {0, -350}, {1000, 150}, "UPGRADES", 110, kGold);
    engine::RectTransform* panel = Node("Cards", root, kTop, {0, -860}, {1000, 1200});
    // Icons and colours are matched to upgrades by position, so reordering the upgrades means
    // reordering both arrays. They hold three entries, and raising kUpgrades beyond that needs new
    // entries here first.
    const UISprite icons[] = {Sprites::Boost(), Sprites::Coin(), Sprites::Clock()};
    const Color colours[] = {kOrange, kGold, kBlue};
    // Bounded twice: by the fixed number of cards and by the length of the list, so a list of two
    // gives two cards and an empty one gives none.
    for (int i = 0; i < UpgradesUI::kUpgrades && i < static_cast<int>(screen->upgrades.size()); ++i)
        UpgradeCard(screen, T(panel), i, icons[i], colours[i]);
    Label("Hint", root, kBottom, {0, 240}, {1000, 80}, "Upgrades work in every run", 46, kCream);
    Finish(screen);
}

// Adds the shop and upgrades buttons to an existing start screen and does nothing without one. The
// click handlers look their screens up when pressed, so those may be built later; the marker is
// different, as it is handed over right here.
void BuildStartButtons(UIManager& ui) {
    auto* start = ui.GetModuleDirect<HC::Core::UIStart>();
    if (!start) return;
    engine::Transform* root = T(start);
    engine::Button* shop =
        MenuButton(root, "SHOP", kBottomLeft, {150, 560}, Sprites::Star(), kPink);
    shop->onClick += [] {
        if (auto* s = UIManager::GetModule<UIShop>()) s->Show();
    };
    engine::Image* marker =
        Panel("Marker", T(shop), kTopRight, {-16, -16}, {60, 60}, kRed, 30, false);
    Label("Mark", T(marker), kCentre, {0, 0}, {60, 60}, "!", 46);
    marker->gameObject()->SetActive(false);
    // The shop has to exist by now to receive its marker. If it is built afterwards, the marker
    // simply stays hidden and unconnected.
    if (auto* s = ui.GetModuleDirect<UIShop>()) s->shopButtonMarker = marker->rectTransform();
    MenuButton(root, "UPGRADES", kBottomLeft, {390, 560}, Sprites::Boost(), kOrange)->onClick +=
        [] {
            if (auto* u = UIManager::GetModule<UpgradesUI>()) u->Show();
        };
}

void BuildMetaMenus(UIManager& ui, UserData* wallet) {
    BuildShop(ui, wallet);
    BuildUpgrades(ui, wallet);
}

}  // namespace Content::Screens
