// The fortune wheel: turning rays behind a wheel of coloured sectors, one
// per prize with its picture and amount, pegs on the rim and the pointer at
// the top; the spin controls below it, and the prize panel over everything.

#include <cmath>
#include <string>

#include "content/tools/tool_icons.h"
#include "content/ui/reward_sprites.h"
#include "content/ui/reward_widgets.h"
#include "content/ui/screen_builders.h"
#include "content/ui/ui_sprites.h"
#include "game/meta/rewards/reward_director.h"
#include "game/meta/rewards/ui_fortune_wheel.h"
#include "game/meta/tools/tool_catalog.h"
#include "game/ui/run_widgets/ui_perfect_button.h"
#include "game/ui/ui_blurred_still.h"
#include "game/ui/ui_start.h"

namespace Content::Screens {

using namespace UIStyle;
using engine::Ref;

namespace {
// The rim discs further down have fixed sizes of 900 and 874, so they must change along with this.
// At 400, gold shows from 400 to 437 and the dark edge from there to 450.
constexpr float kRadius = 400.0f;

// Gold and Ruby match anywhere in the name, Gold first, while Board must match exactly. A Board
// prize shows the second skin of the first tool in the catalog. With no tools, or fewer than two
// skins, it falls through to the mystery picture, as every other name does.
UISprite PrizeIcon(const WheelTreasure& t) {
    if (t.treasureName.find("Gold") != std::string::npos) return Sprites::Coin();
    if (t.treasureName.find("Ruby") != std::string::npos) return Sprites::Gem();
    if (t.treasureName == "Board") {
        const ToolCatalog& tools = ToolCatalog::Shared();
        if (!tools.tools.empty() && tools.tools.front().skins.size() > 1)
            return Tools::SkinIcon(tools.tools.front(), tools.tools.front().skins[1]);
    }
    return Sprites::MysterySkin();
}

// These two names must match exactly; any other prize shows its count, even when that is 0 or 1.
std::string PrizeLabel(const WheelTreasure& t) {
    if (t.treasureName == "Character" || t.treasureName == "Board") return "NEW";
    return std::to_string(t.count);
}

// A point at `radius` and `degrees` counter-clockwise from the top.
Vector2 Around(float degrees, float radius) {
    // Angle 0 gives (0, radius) and 90 gives (-radius, 0), on the left. This is the same sense as
    // a z rotation, so one angle can both place a picture and turn it to face outwards.
    const float a = degrees * engine::Mathf::Deg2Rad;
    return {-std::sin(a) * radius, std::cos(a) * radius};
}

void BuildSectors(UIFortuneWheel& w, engine::Transform* wheel) {
    const Color colours[] = {kPink,   kGold,   kBlue, kGreen,
                             kPurple, kOrange, kRed,  {0.35f, 0.85f, 0.85f, 1}};
    const int n = static_cast<int>(w.treasures.size());
    const float span = n > 0 ? 360.0f / n : 360.0f;
    for (int i = 0; i < n; ++i) {
        // Take eight prizes and an angle range of 45 to 90: centre is -67.5 and span 45. The slice
        // is turned to -90 and filled counter-clockwise to -45, where its peg goes. The centre
        // comes from the prize's own range but the width from the count, so the slices meet
        // without gaps only if the ranges are equal and cover the circle.
        const WheelTreasure& t = w.treasures[i];
        // The wheel at angle a puts the sector at -a under the pointer.
        const float centre = -(t.angle.x + t.angle.y) * 0.5f;
        // Each sector is a full disc of which only a slice is filled. Colours repeat after eight,
        // so the ninth sector is pink again.
        engine::Image* sector = Icon("Sector " + std::to_string(i), wheel, kCentre, {0, 0},
                                     {kRadius * 2, kRadius * 2}, Sprites::Circle(), colours[i % 8]);
        sector->SetPreserveAspect(false);
        sector->SetFillMethod(engine::Image::FillMethod::Radial360);
        sector->SetFillOrigin(engine::Image::RadialTop);
        sector->SetFillClockwise(false);
        sector->SetFillAmount(span / 360.0f);
        sector->transform()->SetLocalEulerAngles({0, 0, centre - span * 0.5f});
        engine::Image* icon = Icon("Prize " + std::to_string(i), wheel, kCentre,
                                   Around(centre, kRadius * 0.52f), {120, 120}, PrizeIcon(t));
        icon->transform()->SetLocalEulerAngles({0, 0, centre});
        engine::Text* label = Label("Amount " + std::to_string(i), wheel, kCentre,
                                    Around(centre, kRadius * 0.8f), {170, 80}, PrizeLabel(t), 58);
        label->transform()->SetLocalEulerAngles({0, 0, centre});
        w.arrowTargets.push_back(centre + span * 0.5f);
    }
    // Pegs get a loop of their own after all sectors exist. Made in the first loop, a peg on a
    // border could be half covered by a neighbouring sector created later. The targets are
    // appended, never cleared here, so this function should run once per wheel.
    for (float peg : w.arrowTargets) {
        engine::Image* dot = Icon("Peg", wheel, kCentre, Around(peg, kRadius * 0.96f), {34, 34},
                                  Sprites::Circle(), kCream);
        Icon("Core", T(dot), kCentre, {0, 0}, {18, 18}, Sprites::Circle(), kInk);
    }
}

void BuildPrizePanel(UIFortuneWheel& w, engine::Transform* root) {
    engine::RectTransform* panel = Fill("Prize", root);
    // The panel starts with alpha 0 as well as inactive, so activating it alone shows nothing
    // until the group's alpha is raised.
    w.treasureGroup = Group(panel->gameObject(), 0.0f);
    Backdrop(T(panel), {0.05f, 0.03f, 0.12f, 0.55f});
    w.treasureRays =
        MakeRays(T(panel), kCentre, {0, 160}, 1100, {1, 0.9f, 0.5f, 0.9f})->rectTransform();
    w.treasureRect = Node("Prize Block", T(panel), kCentre, {0, 160}, {260, 260});
    w.treasureBackground =
        Icon("Back", T(w.treasureRect), kCentre, {0, 0}, {260, 260}, Sprites::Circle(), kCream);
    w.treasureIcon = Icon("Icon", T(w.treasureRect), kCentre, {0, 0}, {190, 190}, Sprites::Coin());
    w.treasureInfo = Node("Prize Info", T(panel), kCentre, {0, -180}, {1000, 160});
    w.treasureText = Label("Text", T(w.treasureInfo), kCentre, {0, 0}, {1000, 160}, "", 110, kGold);
    // The wheel puts the mark into the spaces after the amount.
    w.treasureMoneyIcon =
        Icon("Coin", T(w.treasureText), kCentre, {0, 0}, {120, 120}, Sprites::Coin());
    w.treasureGemIcon = Icon("Gem", T(w.treasureText), kCentre, {0, 0}, {120, 120}, Sprites::Gem());
    // Both marks hang under the same text at the same spot and start hidden, so that a prize can
    // show the one it needs or neither.
    w.treasureMoneyIcon->gameObject()->SetActive(false);
    w.treasureGemIcon->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(false);
}
}  // namespace

void BuildFortuneWheel(UIManager& ui) {
    auto* w = AddScreen<UIFortuneWheel>(ui, "UIFortuneWheel");
    w->fortuneWheelGroup = w->canvas;
    // Has to come before BuildSectors, which reads the treasures; with an empty list it would make
    // no sectors and no pegs.
    w->Configure(PrizeTables::Shared().wheel);
    // Each key is time, value, slope in and slope out. The spin starts fast, has covered 86
    // percent of its way at 55 percent of the time, and ends with slope 0, so it glides to a stop.
    w->spinWheelCurve = engine::AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 3.2f}, {0.55f, 0.86f, 0.7f, 0.7f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    engine::Transform* root = T(w);
    UIBlurredStill::AddTo(*root);
    Backdrop(root, {0.08f, 0.05f, 0.2f, 0.78f});
    w->rays = MakeRays(root, kCentre, {0, 80}, 1500, {1, 0.85f, 0.45f, 0.35f})->rectTransform();
    w->wheelText = MakeHeadline(root, {0, -250}, "LUCKY WHEEL", 130)->rectTransform();

    w->wheelRect = Node("Wheel Block", root, kCentre, {0, 80}, {960, 960});
    Icon("Shadow", T(w->wheelRect), kCentre, {0, -18}, {900, 900}, Sprites::Circle(),
         {0, 0, 0, 0.3f});
    Icon("Rim", T(w->wheelRect), kCentre, {0, 0}, {900, 900}, Sprites::Circle(), kInk);
    Icon("Rim Gold", T(w->wheelRect), kCentre, {0, 0}, {874, 874}, Sprites::Circle(), kGold);
    // Only the sectors, prizes and pegs go under this node. The shadow, rims, hub and pointer are
    // its siblings in the block, so turning the wheel leaves them still.
    w->wheel = Node("Wheel", T(w->wheelRect), kCentre, {0, 0}, {kRadius * 2, kRadius * 2});
    BuildSectors(*w, T(w->wheel));
    engine::Image* hub =
        Icon("Hub", T(w->wheelRect), kCentre, {0, 0}, {170, 170}, Sprites::Circle(), kInk);
    Icon("Hub Face", T(hub), kCentre, {0, 0}, {150, 150}, Sprites::Circle(), kCream);
    Icon("Star", T(hub), kCentre, {0, 0}, {100, 100}, Sprites::Star(), kGold);
    w->arrow = Node("Pointer", T(w->wheelRect), kTop, {0, 20}, {130, 150});
    // Puts the turning point 127.5 units above the bottom of the 150 high pointer, so it swings
    // from near its top. The half turn is given to the picture below, which keeps the pointer's
    // own angle at 0 when at rest.
    w->arrow->SetPivot({0.5f, 0.85f});
    Icon("Picture", T(w->arrow), kCentre, {0, 0}, {130, 150}, Sprites::Pointer())
        ->transform()
        ->SetLocalEulerAngles({0, 0, 180});

    // The click handlers hold this reference and test it before use, so a click that arrives after
    // the wheel is gone does nothing.
    Ref<UIFortuneWheel> ref(w);
    engine::Button* free = BigButton("Free Spin", root, kBottom, {0, 330}, {560, 170}, "SPIN!",
                                     kOrange, Sprites::Star());
    auto* freePulse = free->gameObject()->AddComponent<UIPerfectButton>();
    freePulse->playOnAwake = false;
    freePulse->button = free;
    w->freeSpinButton = freePulse;
    free->onClick += [ref] {
        if (ref) ref->SpinWheel();
    };
    // Shares its place with the free spin button, so only one of the two should be active at a
    // time.
    VideoButton again =
        MakeVideoButton("Spin Again", root, kBottom, {0, 330}, {620, 170}, "SPIN AGAIN");
    w->spinButton = again.pulse;
    again.button->onClick += [ref] {
        if (ref) ref->SpinForVideo();
    };
    engine::Button* decline = nullptr;
    // The call returns the object to show or hide and passes the button itself back through the
    // last argument, which the next statement needs for its handler.
    w->noThanksButton = MakeNoThanks("No Thanks", root, kBottom, {0, 170}, "No, thanks", &decline);
    decline->onClick += [ref] {
        if (ref) ref->CloseWheel();
    };
    free->gameObject()->SetActive(false);
    again.button->gameObject()->SetActive(false);
    w->noThanksButton->gameObject()->SetActive(false);
    // Comes after the buttons so that the prize panel and its backdrop lie over them.
    BuildPrizePanel(*w, root);
    // Uses the same lookup as the sectors, so a prize's stored icon matches its picture on the
    // wheel.
    for (size_t i = 0; i < w->treasures.size(); ++i)
        w->treasures[i].icon = PrizeIcon(w->treasures[i]);
    Finish(w);
}

void BuildRewardControls(UIManager& ui) {
    // The director is added before the start screen is looked up, so it exists even when that
    // screen is absent and only the daily wheel control is left out.
    auto* director = ui.gameObject()->AddComponent<RewardDirector>();
    auto* start = ui.GetModuleDirect<HC::Core::UIStart>();
    if (!start) return;
    engine::Image* face =
        Panel("Daily Wheel", T(start), {1, 0}, {-110, 780}, {150, 150}, kPink, 75);
    Icon("Icon", T(face), kCentre, {0, 6}, {112, 112}, Sprites::Wheel());
    Label("Label", T(face), kBottom, {0, -26}, {240, 60}, "FREE SPIN", 36);
    Ref<RewardDirector> ref(director);
    face->gameObject()->AddComponent<engine::Button>()->onClick += [ref] {
        if (ref) ref->OpenDailyWheel();
    };
    // The director receives the whole control, picture and label included, so one switch shows or
    // hides it all. It starts hidden.
    director->dailyWheelControl = face->gameObject();
    face->gameObject()->SetActive(false);
}

}  // namespace Content::Screens
