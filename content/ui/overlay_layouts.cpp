// The layers over the run: the tutorial hints, the counters, the currency
// display, the popups with their bursts, and the flying-coin layer.

#include "content/ui/screen_builders.h"
#include "content/ui/ui_sprites.h"
#include "engine/render/particles.h"
#include "engine/ui/layout_group.h"
#include "game/ui/ui_counter_manager.h"
#include "game/ui/ui_effects.h"
#include "game/ui/ui_moneys.h"
#include "game/ui/ui_popups.h"
#include "game/ui/ui_tutorial.h"

namespace Content::Screens {

using namespace UIStyle;

namespace {
// A row of the currency display: a pill with the icon at its left end.
UIMoneyType MoneyRow(engine::Transform* parent, float y, MoneyType type, const char* name,
                     const UISprite& sprite) {
    // Measured from the right edge: placed at -230 and 380 wide, the pill leaves a margin of 40.
    // The rows at -110 and -235 are 125 apart, so pills 110 high have 15 between them.
    engine::Image* pill = Panel(std::string(name) + " Row", parent, kTopRight, {-230, y},
                                {380, 110}, {0.10f, 0.08f, 0.20f, 0.55f}, 55, false);
    UIMoneyType row;
    row.type = type;
    row.currencyName = name;
    row.sprite = sprite;
    // The icon is 120 tall on a pill of 110 and sits 40 in from the left end, so it stands out a
    // little on three sides.
    row.icon = Icon("Icon", T(pill), {0, 0.5f}, {40, 0}, {120, 120}, sprite);
    // Right-aligned, so the last digit holds its place and a growing amount spreads towards the
    // icon.
    row.text = Label("Amount", T(pill), kCentre, {40, 0}, {280, 100}, "0", 64, Color::white(),
                     engine::TextAnchor::MiddleRight);
    return row;
}

// Makes a hint's node on the bottom edge with a canvas group at zero alpha, so a new hint is
// invisible until its group is faded in. Most callers also deactivate the object; the drag hint
// stays active.
engine::CanvasGroup* HintGroup(engine::Transform* parent, const char* name, engine::Vector2 pos,
                               engine::Vector2 size) {
    engine::RectTransform* rt = Node(name, parent, kBottom, pos, size);
    return Group(rt->gameObject(), 0.0f, false);
}
}  // namespace

void BuildTutorial(UIManager& ui) {
    auto* tutorial = AddScreen<HC::Core::UITutorial>(ui, "UITutorial");
    // The hints cover the run, so the canvas lets touches through to what lies below.
    tutorial->canvas->SetBlocksRaycasts(false);
    tutorial->hideOnClick = true;
    // The overlay measures in pixels: the hand sways across a third of the screen.
    tutorial->handSway = 180.0f;
    tutorial->pathUnit = 160.0f;
    engine::Transform* root = T(tutorial);

    // The drag hint holds two arrows, 330 to either side of its middle, with the hand between
    // them. The hand is created last, so it passes over the arrows as it sways.
    tutorial->dragGroup = HintGroup(root, "Drag", {0, 700}, {900, 300});
    Label("Left", T(tutorial->dragGroup), kCentre, {-330, 40}, {120, 160}, "<", 130);
    Label("Right", T(tutorial->dragGroup), kCentre, {330, 40}, {120, 160}, ">", 130);
    tutorial->hand =
        Icon("Hand", T(tutorial->dragGroup), kCentre, {-90, 0}, {200, 200}, Sprites::Hand())
            ->gameObject();

    // The tap hint taps beside the trampoline's touch bar words; dark-edged
    // and pink, it reads on the white floor and on the bar's light back.
    tutorial->clickGroup = HintGroup(root, "Click", {430, 285}, {260, 260});
    // The ring is created before the cursor to lie behind it, and has its own group at zero alpha
    // so the wave can fade without the cursor fading.
    engine::Image* waves =
        Icon("Waves", T(tutorial->clickGroup), kCentre, {0, 0}, {210, 210}, Sprites::Ring(), kPink);
    tutorial->clickWaves = Group(waves->gameObject(), 0.0f, false);
    tutorial->cursorClick =
        Icon("Cursor", T(tutorial->clickGroup), kCentre, {0, 0}, {120, 120}, Sprites::Cursor())
            ->rectTransform();
    // Deactivated as well as transparent, so showing this hint takes both activating its object
    // and raising its alpha. The infinity hint below works the same way.
    tutorial->clickGroup->gameObject()->SetActive(false);

    // The group is a local here: the screen is given the cursor and the text but not the group, so
    // code that shows this hint has to reach the group through their parent.
    engine::CanvasGroup* swipe = HintGroup(root, "Swipe", {0, 800}, {800, 400});
    tutorial->cursorSwipe =
        Icon("Cursor", T(swipe), kCentre, {0, 0}, {170, 170}, Sprites::Hand())->rectTransform();
    tutorial->tutorTextSwipe = Label("Text", T(swipe), kCentre, {0, 170}, {800, 100}, "", 64);
    swipe->gameObject()->SetActive(false);

    tutorial->infinityGroup = HintGroup(root, "Infinity", {80, 760}, {500, 400});
    tutorial->infinityCursor = Icon("Cursor", T(tutorial->infinityGroup), kCentre, {52.2f, -56.5f},
                                    {130, 130}, Sprites::Cursor())
                                   ->rectTransform();
    tutorial->infinityGroup->gameObject()->SetActive(false);
    Finish(tutorial);
}

void BuildCounters(UIManager& ui) {
    auto* counters = AddScreen<UICounterManager>(ui, "UICounterManager");
    // The timers are for display only, so the canvas leaves touches to the run.
    counters->canvas->SetBlocksRaycasts(false);
    // With 16 between them, four rows of 120 take 4 * 120 + 3 * 16 = 528 of the column's 600; a
    // fifth would need 664.
    engine::RectTransform* column = Node("Timers", T(counters), kTopLeft, {230, -520}, {400, 600});
    auto* layout = column->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 16;
    counters->timersLayout = layout;

    // The pattern for a timer row, complete with its UICounter and as wide as the column. It is a
    // child of the screen, not of the column, so it takes no slot in the layout, and it is
    // deactivated below so that the pattern itself does not show.
    engine::Image* row = Panel("Timer", T(counters), kTopLeft, {230, -300}, {400, 120},
                               {0.10f, 0.08f, 0.20f, 0.6f}, 40, false);
    auto* counter = row->gameObject()->AddComponent<UICounter>();
    // UICounter works through these references, so a new part of the row needs a field set here as
    // well as a widget.
    counter->timerBackground = row;
    counter->timerIcon = Icon("Icon", T(row), {0, 0.5f}, {60, 0}, {90, 90}, Sprites::Clock());
    counter->timerNameText = Label("Name", T(row), kCentre, {50, 24}, {280, 50}, "", 36, kGold);
    counter->timerTimeText = Label("Time", T(row), kCentre, {50, -22}, {280, 60}, "00:00", 48);
    row->gameObject()->SetActive(false);
    counters->timerTemplate = row->gameObject();

    CounterData bonus;
    bonus.timerName = "bonus";
    bonus.timerIcon = Sprites::Clock();
    bonus.timerCountType = CountType::timestamp;
    bonus.timeTotal = 600;
    // The data is moved into the list, so bonus must not be read after this line.
    counters->timersData.push_back(std::move(bonus));
    // Shown from the start: the timers count while their screen is up.
    counters->gameObject()->SetActive(true);
}

void BuildMoneys(UIManager& ui, UserData* wallet) {
    auto* moneys = AddScreen<UIMoneys>(ui, "UIMoneys");
    moneys->canvas->SetBlocksRaycasts(false);
    // The display works on the wallet passed in and the builder keeps it as a plain pointer, so
    // the wallet has to outlive the screen.
    moneys->currencyInterface = wallet;
    // Each row carries its MoneyType along with its widgets, so the screen can match an amount to
    // its row. A new currency needs another entry, 125 further down.
    moneys->moneyTypes.push_back(
        MoneyRow(T(moneys), -110, MoneyType::MainCurrency, "Coins", Sprites::Coin()));
    moneys->moneyTypes.push_back(
        MoneyRow(T(moneys), -235, MoneyType::SecondoryCurrency, "Gems", Sprites::Gem()));
    Finish(moneys);
}

void BuildPopups(UIManager& ui) {
    auto* popups = AddScreen<HC::Core::UIPopups>(ui, "UIPopups");
    popups->canvas->SetBlocksRaycasts(false);
    engine::Transform* root = T(popups);
    // This text is hidden by zero alpha and stays active, while the points text, the transition
    // and the button below are deactivated. Code that shows them has to undo the right one.
    popups->popupText = Label("Popup Text", root, kCentre, {0, 300}, {1000, 160}, "", 110, kGold);
    popups->popupText->SetAlpha(0.0f);
    popups->addPointsText = Label("Add Points", root, kCentre, {0, 0}, {200, 100}, "+1", 70, kGold);
    popups->addPointsText->gameObject()->SetActive(false);
    engine::Text* pickup =
        Label("Coins Pickup", root, kTop, {0, -420}, {400, 120}, "+0", 80, kGold);
    // The group sits on the label itself, so the pickup amount is faded through coinsPickup.
    popups->coinsPickup = Group(pickup->gameObject(), 0.0f, false);
    popups->scaleTransition =
        Icon("Transition", root, kCentre, {0, 0}, {800, 800}, Sprites::Circle(), kCream)
            ->rectTransform();
    popups->scaleTransition->gameObject()->SetActive(false);
    // Stretched over the whole layer and created after the texts and the transition, so it covers
    // them; the popup button comes later and stays above it. It starts transparent, and with
    // raycasts off it does not catch taps.
    popups->whiteFade = Fill("White Fade", root)->gameObject()->AddComponent<engine::Image>();
    popups->whiteFade->SetColor({1, 1, 1, 0});
    popups->whiteFade->SetRaycastTarget(false);
    popups->popupButton =
        BigButton("Popup Button", root, kRight, {100, -200}, {300, 140}, "GO!", kPink);
    popups->popupButton->gameObject()->SetActive(false);
    // The bursts live in the world and are moved before the camera when played.
    engine::Scene* scene = ui.gameObject()->scene();
    // Creates each system directly in the scene rather than under the canvas. The popups keep the
    // returned pointers, which are their handle to objects outside their own hierarchy.
    auto burst = [scene](const char* name, engine::ParticleSystem::Preset preset) {
        engine::GameObject* go = engine::GameObject::CreateIn(*scene, name);
        return go->AddComponent<engine::ParticleSystem>(preset);
    };
    popups->confetti = burst("Confetti", engine::ParticleSystem::Preset::Confetti);
    popups->smiles = burst("Smiles", engine::ParticleSystem::Preset::Smileys);
    // Shown from the start: the effects are offered to the whole scene.
    popups->gameObject()->SetActive(true);
}

void BuildEffects(UIManager& ui) {
    // This layer does not go through AddScreen: it is a full-size node placed straight under the
    // manager, with UIEffects added by hand. Its group starts at full alpha, so nothing has to
    // fade it in.
    engine::RectTransform* layer = Fill("UIEffects", ui.transform());
    auto* effects = layer->gameObject()->AddComponent<UIEffects>();
    Group(layer->gameObject(), 1.0f, false);
    // The coin is only a pattern: it stays inactive, and UIEffects is given its game object to
    // work from.
    engine::Image* coin = Icon("Coin", T(layer), kCentre, {0, 0}, {96, 96}, Sprites::Coin());
    coin->gameObject()->SetActive(false);
    effects->UICoin = coin->gameObject();
}

}  // namespace Content::Screens
