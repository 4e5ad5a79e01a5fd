// The shop screen: a header with the way back, the turning preview of the
// skin on its rays, the category tabs, the pages of nine slots swiped
// sideways with their arrows and dots, and the buy and video buttons.

#include "content/meta/meta_screens.h"
#include "content/ui/meta_sprites.h"
#include "content/ui/reward_sprites.h"
#include "content/ui/ui_sprites.h"
#include "engine/core/resources.h"
#include "engine/ui/camera_view.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "game/meta/shop/shop_catalog.h"
#include "game/meta/shop/ui_shop.h"
#include "game/meta/shop/ui_shop_swipe.h"
#include "game/ui/ui_blurred_still.h"

namespace Content::Screens {

using namespace UIStyle;
using engine::Ref;
using engine::Vector2;

namespace {
// These names are both the keys the templates are registered under and the values handed to the
// shop, so the two uses cannot drift apart.
constexpr const char* kPageTemplate = "ShopPage";
constexpr const char* kTabTemplate = "ShopTab";
// Page, viewport and strip share this size, so that one page fills the view exactly.
constexpr Vector2 kPageSize{1000, 660};
// Slots repeat every 184 units; three columns take 3 * 170 + 2 * 14 = 538 of the page's 1000,
// which leaves room for the arrows at the sides.
constexpr float kSlot = 170, kSlotGap = 14;
// Lets the blurred run behind the shop show through a little.
const Color kShopBack{0.33f, 0.27f, 0.60f, 0.86f};
const Color kSlotFace{0.97f, 0.95f, 1.0f, 1};

engine::GameObject* Part(engine::Transform* parent, const char* name, Vector2 pos, Vector2 size) {
    return Node(name, parent, kCentre, pos, size)->gameObject();
}

// Builds one slot of a three-column grid, centred across the page and shifted down by 60 to clear
// the banner. Index 0 sits at {-184, 124}, index 5 (column 2, row 1) at {184, -60} and index 8 at
// {184, -244}, where its lower edge at -329 just stays inside the page's half height of 330. The
// slot and its state marks start hidden, so an unused slot shows nothing.
UIShopSlot* BuildSlot(engine::Transform* page, int index) {
    const int col = index % 3, row = index / 3;
    Vector2 pos{(col - 1) * (kSlot + kSlotGap), -60 - (row - 1) * (kSlot + kSlotGap)};
    engine::Image* face =
        Panel("Slot " + std::to_string(index), page, kCentre, pos, {kSlot, kSlot}, kSlotFace, 34);
    auto* slot = face->gameObject()->AddComponent<UIShopSlot>();
    slot->background = face;
    // Slightly larger than the face, so the green border shows as a rim 4 wide outside it.
    engine::Image* selected =
        Panel("Selected", T(face), kCentre, {0, 0}, {kSlot + 8, kSlot + 8}, kGreen, 38, false);
    selected->SetBorderWidth(10);
    selected->SetRaycastTarget(false);
    Icon("Tick", T(selected), kTopRight, {-14, -14}, {56, 56}, Sprites::Check(), kGreen);
    selected->gameObject()->SetActive(false);
    slot->selectedBack = selected;
    // The highlight is a glowing rim, so the icon shows through it.
    engine::Image* glow = Panel("Highlight", T(face), kCentre, {0, 0}, {kSlot + 4, kSlot + 4},
                                {1, 1, 1, 0}, 36, false);
    // The colour starts with zero alpha, so the rim is present but unseen until its alpha is
    // raised.
    glow->SetBorderWidth(9);
    glow->SetRaycastTarget(false);
    slot->highlight = glow;
    slot->icon = Icon("Icon", T(face), kCentre, {0, 4}, {140, 140}, nullptr);
    slot->lockedImage =
        Icon("Lock", T(face), kTopRight, {-30, -30}, {52, 52}, Sprites::Lock(), kInk);
    slot->lockedImage->gameObject()->SetActive(false);

    // The video badge and the level badge below share the same spot at the foot of the slot, so
    // just one of them should be active at a time. Both start switched off.
    engine::GameObject* video = Part(T(face), "Video Badge", {0, -62}, {140, 48});
    slot->videoFlagGroup = Group(video, 1.0f, false);
    Panel("Back", T(video), kCentre, {0, 0}, {140, 48}, kPink, 24, false)->SetRaycastTarget(false);
    Icon("Video", T(video), {0, 0.5f}, {28, 0}, {44, 44}, Sprites::Video());
    slot->videosText = Label("Count", T(video), kCentre, {18, 0}, {96, 48}, "0/1", 32);
    video->SetActive(false);

    engine::GameObject* level = Part(T(face), "Level Badge", {0, -62}, {140, 48});
    slot->levelRequiredGroup = Group(level, 1.0f, false);
    Panel("Back", T(level), kCentre, {0, 0}, {140, 48}, kOrange, 24, false)
        ->SetRaycastTarget(false);
    slot->levelRequiredText = Label("Level", T(level), kCentre, {0, 0}, {140, 48}, "LVL1", 32);
    level->SetActive(false);
    face->gameObject()->SetActive(false);
    return slot;
}

// Template builder for one page; it receives a bare object and must add the RectTransform before
// any child is laid out in it. Anchors and pivot are on the left edge, as on the strip of pages,
// so a page's x is the distance of its left edge from the start of the strip.
void BuildPage(engine::GameObject& root) {
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0.5f}, {0, 0.5f});
    rect->SetPivot({0, 0.5f});
    rect->SetSizeDelta(kPageSize);
    auto* page = root.AddComponent<UIShopPage>();
    // The banner takes the page's colour; the title sits on it.
    page->pageImage = Panel("Banner", &root.transform(), kTop, {0, -40}, {600, 76}, kGold, 38);
    page->pageImage->SetRaycastTarget(false);
    page->pageName = Label("Title", T(page->pageImage), kCentre, {0, 0}, {580, 76}, "", 48);
    // Slots are appended in grid order, left to right and top to bottom, so a slot's list index
    // also gives its place on the page.
    for (int i = 0; i < ShopCatalog::kSlotsPerPage; ++i)
        page->slots.push_back(BuildSlot(&root.transform(), i));
}

// Template builder for one tab, made of two faces: title 0 belongs to the active face and title 1
// to the idle one, so a tab's name has to be written to both. The button sits on the idle face,
// hence the active face does not react to a tap by itself.
void BuildTab(engine::GameObject& root) {
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({236, 104});
    auto* tab = root.AddComponent<UIShopTab>();
    engine::Image* active =
        Panel("Active", &root.transform(), kCentre, {0, 6}, {236, 116}, kPink, 30);
    tab->tabTitles[0] = Label("Title", T(active), kCentre, {0, 0}, {220, 100}, "", 44);
    tab->tabTitles[0]->SetBestFit(true, 26, 44);
    tab->activeTab = active->gameObject();
    engine::Image* idle = Panel("Button", &root.transform(), kCentre, {0, 0}, {236, 104},
                                {0.22f, 0.18f, 0.44f, 1}, 30, false);
    tab->tabTitles[1] = Label("Title", T(idle), kCentre, {0, 0}, {220, 100}, "", 40, kGrey);
    tab->tabTitles[1]->SetBestFit(true, 24, 40);
    tab->button = idle->gameObject()->AddComponent<engine::Button>();
}

void RegisterTemplates() {
    // Registration outlives a single build of the shop, so a repeated build stops here. The two
    // templates are registered together, which is why checking one is enough.
    if (engine::Resources::HasTemplate(kPageTemplate)) return;
    engine::Resources::RegisterTemplate(kPageTemplate, BuildPage);
    engine::Resources::RegisterTemplate(kTabTemplate, BuildTab);
}

// A call-to-action button with the attention animation of the game.
UIPerfectButton* ActionButton(const std::string& name, engine::Transform* parent, Vector2 anchor,
                              Vector2 pos, Vector2 size, const std::string& label, Color color,
                              const UISprite& icon) {
    engine::Button* b = BigButton(name, parent, anchor, pos, size, label, color, icon);
    auto* pulse = b->gameObject()->AddComponent<UIPerfectButton>();
    // The animation waits to be started by other code. The pulse component is returned and not the
    // button, which callers reach through its button member.
    pulse->playOnAwake = false;
    pulse->button = b;
    return pulse;
}

engine::Button* Arrow(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                      const UISprite& icon) {
    engine::Button* b = RoundButton(name, parent, anchor, pos, 110, icon, kPink);
    Group(b->gameObject());
    return b;
}

// Layers the preview from back to front: rays, podium, then the camera's picture. The view gets no
// camera here; BuildPreviewStage finds it among the shop's children and assigns one, so it must
// stay below the shop in the hierarchy.
void BuildPreview(UIShop* shop, engine::Transform* root) {
    engine::Image* rays =
        Icon("Rays", root, kTop, {0, -430}, {900, 900}, Sprites::Rays(), {1, 0.92f, 0.6f, 0.7f});
    // Kept by the shop so that the rays can be turned apart from the model.
    shop->rays = rays->rectTransform();
    // Giving up the aspect ratio squashes the round sprite into a flat 460 by 96 ellipse, which
    // reads as a floor under the figure.
    Icon("Podium", root, kTop, {0, -680}, {460, 96}, Sprites::Circle(), {0.2f, 0.15f, 0.4f, 0.55f})
        ->SetPreserveAspect(false);
    auto* view = Node("Preview", root, kTop, {0, -430}, {700, 620})
                     ->gameObject()
                     ->AddComponent<engine::CameraView>();
    // Keeps the large picture from catching touches.
    view->SetRaycastTarget(false);
    view->SetColor({1, 1, 1, 1});
}
}  // namespace

// Builds the shop screen and hands the shop the parts it drives. Pages and tabs are not created
// here: the shop gets their template names and the holders to put them in, so the templates are
// registered first. Children are drawn in the order they are added, which fixes the sequence from
// background to effects.
void BuildShop(UIManager& ui, UserData* wallet) {
    RegisterTemplates();
    auto* shop = AddScreen<UIShop>(ui, "UIShop");
    shop->currencyInterface = wallet;
    const ShopCatalogData& catalogue = ShopCatalog::Shared();
    shop->categories = catalogue.categories;
    shop->shareCategoriesSelectedItem = catalogue.shareCategoriesSelectedItem;
    engine::Transform* root = T(shop);
    // The blurred still comes before the backdrop because the backdrop's 0.86 alpha is what tints
    // it; swapped, the still would cover the colour.
    UIBlurredStill::AddTo(*root);
    Backdrop(root, kShopBack);
    Panel("Glow", root, kTop, {0, -400}, {1080, 800}, {0.45f, 0.38f, 0.80f, 1}, 0, false)
        ->SetRaycastTarget(false);
    // Shared by the click handlers below, which test it so that a click after the shop is gone
    // does nothing.
    Ref<UIShop> ref(shop);

    shop->exitButton =
        RoundButton("Back", root, kTopLeft, {110, -110}, 130, Sprites::ArrowLeft(), kPink);
    shop->exitButton->onClick += [ref] {
        if (ref) ref->ExitShop();
    };
    Label("Title", root, kTopLeft, {400, -110}, {400, 130}, "SKINS", 96, kGold);
    BuildPreview(shop, root);

    engine::RectTransform* tabs = Node("Tabs", root, kTop, {0, -785}, {1000, 110});
    auto* row = tabs->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 16;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    shop->shopTabHolder = T(tabs);
    shop->shopTabTemplate = kTabTemplate;
    shop->pageTemplate = kPageTemplate;

    engine::RectTransform* viewport = Node("Pages View", root, kTop, {0, -1175}, kPageSize);
    auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
    // An invisible image gives the viewport a surface for touches, so a swipe also registers in
    // the gaps between the slots.
    viewport->gameObject()->AddComponent<engine::Image>()->SetColor(kClear);
    shop->pagesRect = Node("Pages", T(viewport), {0, 0.5f}, {0, 0}, kPageSize);
    // With the pivot on the left edge the strip grows to the right when it is widened for more
    // pages, and the first page stays in place.
    shop->pagesRect->SetPivot({0, 0.5f});
    scroll->SetContent(shop->pagesRect);
    // Pages move sideways only; the elastic type lets the strip be pulled a little past its ends
    // and spring back.
    scroll->vertical = false;
    scroll->movementType = engine::ScrollRect::MovementType::Elastic;
    shop->scroll = scroll;
    viewport->gameObject()->AddComponent<UIShopSwipe>()->shop = shop;

    shop->leftPageArrow = Arrow("Previous", root, kTopLeft, {90, -1175}, Sprites::ArrowLeft());
    shop->leftPageArrow->onClick += [ref] {
        if (ref) ref->PreviousPage();
    };
    shop->rightPageArrow = Arrow("Next", root, kTopRight, {-90, -1175}, Sprites::ArrowRight());
    shop->rightPageArrow->onClick += [ref] {
        if (ref) ref->NextPage();
    };
    for (int i = 0; i < 4; ++i) {
        engine::Image* dot = Panel("Dot " + std::to_string(i), root, kTop, {(i - 0.5f) * 60, -1540},
                                   {34, 34}, {1, 1, 1, 0.3f}, 17, false);
        engine::Image* on =
            Panel("On", T(dot), kCentre, {0, 0}, {34, 34}, Color::white(), 17, false);
        on->SetRaycastTarget(false);
        // The toggle is used as an indicator: its "On" image shows for the current state, and it
        // ignores taps so that a dot cannot be switched by hand.
        auto* toggle = dot->gameObject()->AddComponent<engine::Toggle>();
        toggle->SetGraphic(on);
        toggle->SetInteractable(false);
        shop->toggles.push_back(toggle);
    }

    // Buy sits on the left, while the free skin and free money buttons share the place on the
    // right, so only one of those two should be visible at a time. The common group lets the row
    // be handled as one.
    engine::RectTransform* buttons = Node("Buttons", root, kBottom, {0, 255}, {1020, 170});
    shop->buttonGroup = Group(buttons->gameObject());
    shop->buyButton = ActionButton("Buy", T(buttons), kCentre, {-255, 0}, {480, 160}, "", kGreen,
                                   Sprites::Coin());
    // Greyed while the balance is short of the price.
    shop->buyButton->button->transition = engine::Selectable::Transition::ColorTint;
    // The button is built with an empty caption and the price is added as its own label, moved 45
    // to the right to leave room for the coin.
    shop->priceText = Label("Price", T(shop->buyButton), kCentre, {45, 0}, {300, 150}, "0", 72);
    shop->buyButton->button->onClick += [ref] {
        if (ref) ref->Buy();
    };
    shop->videoSkinButton = ActionButton("Free Skin", T(buttons), kCentre, {255, 0}, {480, 160},
                                         "FREE", kPink, Sprites::Video());
    shop->videoSkinButton->button->onClick += [ref] {
        if (ref) ref->GetSkinForADVideo();
    };
    // The caption is made from the reward constant, so changing the amount changes the text along
    // with it.
    shop->watchADButton =
        ActionButton("Free Money", T(buttons), kCentre, {255, 0}, {480, 160},
                     "+" + std::to_string(UIShop::kVideoMoneys), kOrange, Sprites::Video());
    shop->watchADButton->button->onClick += [ref] {
        if (ref) ref->GetMoneysForADVideo();
    };
    // Attached to the screen itself and not to the button row, so it can be shown while the row is
    // hidden. It occupies the same height above the bottom edge as the row and starts switched
    // off.
    UIPerfectButton* custom = ActionButton("Watch", root, kBottom, {0, 255}, {640, 160}, "UNLOCK",
                                           kPink, Sprites::Video());
    Group(custom->gameObject());
    shop->customEventButton = custom->button;
    custom->gameObject()->SetActive(false);
    shop->lockedText =
        Label("Locked", root, kBottom, {0, 255}, {1000, 120}, "WATCH VIDEOS TO UNLOCK", 60, kGold);
    // Hidden by alpha and not by deactivating it, so the text can be faded in; it overlaps the
    // buttons, being centred on the same point.
    shop->lockedText->SetAlpha(0.0f);

    engine::RectTransform* burst = Node("Select Effect", root, kCentre, {0, 0}, {10, 10});
    // A fixed set of ten sparkles made in advance, so the effect creates no objects when an item
    // is selected. Even ones are white and odd ones gold, and they stay inactive until the burst
    // uses them. Added after the other parts, they are drawn over the slots and buttons.
    shop->selectEffect = burst->gameObject()->AddComponent<UIBurst>();
    for (int i = 0; i < 10; ++i) {
        engine::Image* s = Icon("Sparkle", T(burst), kCentre, {0, 0}, {64, 64}, Sprites::Star(),
                                i % 2 ? kGold : Color::white());
        s->gameObject()->SetActive(false);
        shop->selectEffect->sparkles.push_back(s);
    }
    Finish(shop);
}

}  // namespace Content::Screens
