// The progression on screen: the skin progress and the leagues after a win,
// the rank bar on the finish screen and the level bar on the start screen.

#include <algorithm>

#include "content/meta/meta_screens.h"
#include "content/ui/meta_sprites.h"
#include "content/ui/reward_sprites.h"
#include "content/ui/ui_sprites.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/slider.h"
#include "game/meta/progress/leagues_flow.h"
#include "game/meta/progress/level_progress_flow.h"
#include "game/meta/progress/player_rank.h"
#include "game/meta/progress/progression_rules.h"
#include "game/meta/progress/skin_progress_flow.h"
#include "game/meta/shop/ui_shop.h"
#include "game/ui/ui_finish.h"
#include "game/ui/ui_start.h"

namespace Content::Screens {

using namespace UIStyle;
using engine::Vector2;

namespace {
// A rounded bar: a track with a fill that a slider moves.
engine::Slider* Bar(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                    Vector2 size, Color fill) {
    engine::Image* track =
        Panel(name, parent, anchor, pos, size, {0.12f, 0.09f, 0.24f, 0.75f}, size.y * 0.5f, false);
    // The area is 12 smaller than the track both ways, leaving a 6-wide rim: a 700 by 90 bar has a
    // 688 by 78 fill with a radius of 39, so both ends stay round.
    engine::RectTransform* area =
        Node("Fill Area", T(track), kCentre, {0, 0}, {size.x - 12, size.y - 12});
    engine::Image* bar = Panel("Fill", T(area), kCentre, {0, 0}, {size.x - 12, size.y - 12}, fill,
                               (size.y - 12) * 0.5f, false);
    // The fill is stretched over its area before the slider takes it, so the slider's value is
    // measured against the area and not the track.
    bar->rectTransform()->Stretch();
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    slider->SetFillRect(bar->rectTransform());
    // The bar just displays a value: it cannot be dragged, and with no transition it does not take
    // on a disabled tint.
    slider->SetInteractable(false);
    slider->transition = engine::Selectable::Transition::None;
    return slider;
}

// A point of a row: a dim frame with the point's image over it.
engine::Image* Point(engine::Transform* row, int i, float size) {
    engine::Image* frame = Panel("Point " + std::to_string(i + 1), row, kCentre, {0, 0},
                                 {size, size}, {0.12f, 0.09f, 0.24f, 0.55f}, size * 0.5f, false);
    frame->SetRaycastTarget(false);
    // Returns the fill and not the frame, so hiding or recolouring it leaves the dim frame in the
    // row as an empty place.
    return Icon("Fill", T(frame), kCentre, {0, 0}, {size, size}, Sprites::PointDone());
}

// Makes an existing rect lay its children out in a line, which is why points are created at
// position zero. The group is returned so that a caller can change the alignment, as the level bar
// does.
engine::HorizontalLayoutGroup* Row(engine::RectTransform* rect, float spacing) {
    auto* row = rect->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = spacing;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    return row;
}
}  // namespace

// Builds the screen that shows progress towards the next skin. The flow that drives it is added to
// the UI manager's object and not to the screen, so switching the screen off does not switch the
// flow off.
void BuildSkinProgress(UIManager& ui) {
    auto* screen = AddScreen<UISkinProgress>(ui, "UISkinProgress");
    engine::Transform* root = T(screen);
    Backdrop(root);
    engine::Image* panel = Panel("Panel", root, kCentre, {0, 60}, {880, 1180}, kPurple, 70);
    auto* flow = ui.gameObject()->AddComponent<SkinProgressFlow>();
    flow->screen = screen;
    // This is a lookup at build time, so the shop screen has to be built earlier; otherwise the
    // flow is left without a shop.
    flow->shop = ui.GetModuleDirect<UIShop>();
    flow->stepPerWin = ProgressionRules::Shared().skinProgressPerWin;
    flow->title = Label("Title", T(panel), kTop, {0, -110}, {820, 140}, "NEW SKIN", 100, kGold);
    // Rays, disc and skin share one centre and shrink from 700 to 420 to 340. Later siblings are
    // drawn on top, so their order must stay as it is for the skin to be visible.
    Icon("Rays", T(panel), kTop, {0, -480}, {700, 700}, Sprites::Rays(), {1, 0.9f, 0.5f, 0.6f});
    Panel("Disc", T(panel), kTop, {0, -480}, {420, 420}, kCream, 210);
    screen->itemIcon = Icon("Skin", T(panel), kTop, {0, -480}, {340, 340}, nullptr);
    flow->skinName = Label("Name", T(panel), kTop, {0, -760}, {820, 100}, "", 64);
    screen->itemSliderFill = Bar("Progress", T(panel), kTop, {0, -870}, {700, 90}, kGreen);
    // The percentage is a child of the bar added after its fill, so it stays readable on top of
    // it.
    screen->itemProgress =
        Label("Percent", T(screen->itemSliderFill), kCentre, {0, 0}, {300, 90}, "0%", 58);
    flow->equipButton =
        BigButton("Wear", T(panel), kBottom, {0, 250}, {520, 150}, "WEAR IT", kPink);
    // Hidden at first, so the plain state of the screen offers just the continue button; the flow
    // holds the button to bring it back.
    flow->equipButton->gameObject()->SetActive(false);
    flow->continueButton =
        BigButton("Continue", T(panel), kBottom, {0, 90}, {520, 130}, "CONTINUE", kGreen);
    Finish(screen);
}

// Builds the screen of the league and its stages. The stage counts are set first, because the size
// and number of the points are derived from them.
void BuildLeagues(UIManager& ui) {
    auto* screen = AddScreen<UILeaguesProgress>(ui, "UILeaguesProgress");
    engine::Transform* root = T(screen);
    Backdrop(root);
    engine::Image* panel = Panel("Panel", root, kCentre, {0, 60}, {960, 1040}, kBlue, 70);
    auto* flow = ui.gameObject()->AddComponent<LeaguesFlow>();
    flow->screen = screen;
    screen->stagesInLeague = ProgressionRules::Shared().stagesInLeague;
    screen->levelText =
        Label("Title", T(panel), kTop, {0, -110}, {900, 140}, "LEVEL 1", 100, kGold);
    flow->leagueName = Label("League", T(panel), kTop, {0, -230}, {900, 80}, "", 54, kCream);
    // Names and emblems are both ordered from the lowest league up and matched by position. There
    // are six of each, so a new league needs a name here and a further turn of the emblem loop.
    flow->leagueNames = {"BRONZE LEAGUE",  "SILVER LEAGUE", "GOLD LEAGUE",
                         "DIAMOND LEAGUE", "RUBY LEAGUE",   "CRYSTAL LEAGUE"};
    screen->currentSkin = Icon("This League", T(panel), kTop, {-290, -420}, {230, 230}, nullptr);
    screen->nextSkin = Icon("Next League", T(panel), kTop, {290, -420}, {180, 180}, nullptr);
    Label("Next", T(panel), kTop, {290, -560}, {300, 70}, "NEXT", 44, kCream);
    Icon("To", T(panel), kTop, {20, -420}, {120, 120}, Sprites::ArrowRight(), kCream);
    for (int i = 0; i < 6; ++i)
        screen->stageSkins.push_back(Sprites::Emblem(i));
    screen->currentSprite = Sprites::PointCurrent();
    screen->completeSprite = Sprites::PointDone();

    const auto& lengths = screen->stagesInLeague;
    // The points are made once, for the longest league. There must be at least one league in the
    // rules, as the largest element of an empty list cannot be read.
    const int longest = *std::max_element(lengths.begin(), lengths.end());
    // Longer leagues get smaller points so that a row fits the 900 of width: ten points of 70 with
    // gaps of 10 take 790, and six of 96 take 626. From eleven on the size is 56 and the points
    // are split over two rows, which with the 14 between them are 126 high, inside the 150 of the
    // holder.
    const float size = longest > 10 ? 56.0f : longest > 6 ? 70.0f : 96.0f;
    engine::RectTransform* rows = Node("Points", T(panel), kTop, {0, -660}, {900, 150});
    auto* column = rows->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 14;
    column->childAlignment = engine::TextAnchor::MiddleCenter;
    // Two rows when a league is long, so the points stay big enough to read.
    const int perRow = longest > 10 ? (longest + 1) / 2 : longest;
    // With 13 stages a row holds (13 + 1) / 2 = 7 points: row 0 gets points 0 to 6, row 1 gets 7
    // to 12, and the loop ends because 14 is not below 13.
    for (int r = 0; r * perRow < longest; ++r) {
        engine::RectTransform* line =
            Node("Row " + std::to_string(r), T(rows), kCentre, {0, 0}, {900, size});
        Row(line, 10);
        // The fills are stored in stage order across the rows, so the index in the list is the
        // stage index whatever the split.
        for (int i = r * perRow; i < std::min(longest, (r + 1) * perRow); ++i)
            screen->levelsPointsFill.push_back(Point(T(line), i, size));
    }
    engine::RectTransform* keys = Node("Keys", T(panel), kTop, {0, -805}, {400, 90});
    Row(keys, 30);
    for (int i = 0; i < 3; ++i) {
        // A slot holds a faint key of 64 and over it a bright one of 76. The bright keys go into
        // the list, so hiding one reveals the faint key beneath.
        engine::Image* slot = Panel("Key Slot " + std::to_string(i), T(keys), kCentre, {0, 0},
                                    {90, 90}, {0, 0, 0, 0.3f}, 45, false);
        Icon("Empty", T(slot), kCentre, {0, 0}, {64, 64}, Sprites::Key(), {0, 0, 0, 0.35f});
        screen->keysDone.push_back(Icon("Key", T(slot), kCentre, {0, 0}, {76, 76}, Sprites::Key()));
    }
    flow->continueButton =
        BigButton("Continue", T(panel), kBottom, {0, 90}, {520, 130}, "CONTINUE", kGreen);
    Finish(screen);
}

// Puts the rank bar on the finish screen. Without that screen the PlayerRank component is not
// created either, so nothing is left running with no bar to drive.
void BuildRankBar(UIManager& ui) {
    auto* finish = ui.GetModuleDirect<UIFinish>();
    if (!finish) return;
    // Between the finish's reward and its CONTINUE, below the runner.
    engine::Image* back = Panel("Rank", T(finish), kBottom, {0, 505}, {860, 200},
                                {0.10f, 0.08f, 0.20f, 0.62f}, 60, false);
    // The panel's own object carries the UIXP component and parents its parts, so moving or hiding
    // the panel takes the whole bar with it.
    engine::RectTransform* group = back->rectTransform();
    auto* xp = group->gameObject()->AddComponent<UIXP>();
    xp->slider = Bar("XP", T(group), kCentre, {0, 10}, {580, 64}, kGold);
    engine::Image* current =
        Icon("Rank", T(group), kCentre, {-350, 10}, {130, 130}, Sprites::Star(), kOrange);
    xp->currentLevelText = Label("Number", T(current), kCentre, {0, -4}, {100, 80}, "1", 50);
    engine::Image* next =
        Icon("Next Rank", T(group), kCentre, {350, 10}, {110, 110}, Sprites::Star(), kGrey);
    xp->nextLevelText = Label("Number", T(next), kCentre, {0, -4}, {90, 70}, "2", 42);
    xp->rankXPText = Label("XP", T(group), kCentre, {0, -62}, {500, 60}, "0/500", 40);
    Label("Caption", T(group), kCentre, {0, 72}, {500, 56}, "RANK", 40, kCream);
    // The component lives on the UI manager's object, so it does not depend on whether the finish
    // screen is active.
    auto* rank = ui.gameObject()->AddComponent<PlayerRank>();
    rank->rankBar = xp;
}

// Puts the pack name and its points on the start screen; with no start screen neither the bar nor
// its flow is made.
void BuildLevelBar(UIManager& ui) {
    auto* start = ui.GetModuleDirect<HC::Core::UIStart>();
    if (!start) return;
    // Low on the screen, under the start hint: the pack's name, then its points.
    engine::RectTransform* group = Node("Level Bar", T(start), kBottom, {0, 195}, {1000, 90});
    auto* bar = group->gameObject()->AddComponent<UIProgress>();
    bar->currentSprite = Sprites::PointCurrent();
    bar->completeSprite = Sprites::PointDone();
    bar->currentPointFadeAnimation = true;
    auto* flow = ui.gameObject()->AddComponent<LevelProgressFlow>();
    flow->bar = bar;
    flow->packName = Label("Pack", T(group), {0, 0.5f}, {190, 0}, {360, 80}, "", 46, kGold,
                           engine::TextAnchor::MiddleRight);
    // A long pack name shrinks from 46 down to 28 to stay clear of the points beside it.
    flow->packName->SetBestFit(true, 28, 46);
    engine::RectTransform* row = Node("Points", T(group), {0, 0.5f}, {700, 0}, {600, 70});
    // Replaces the centred alignment that Row sets, so the points begin at the left, next to the
    // name, however many are shown.
    Row(row, 12)->childAlignment = engine::TextAnchor::MiddleLeft;
    // Eight points of 62 with seven gaps of 12 take 580 of the row's 600, so a ninth would not fit
    // at this size. The second member of the pair is left null.
    for (int i = 0; i < 8; ++i)
        bar->points.push_back({Point(T(row), i, 62), nullptr});
}

// Run this after BuildMetaMenus: the skin progress flow and the start screen's marker both look up
// the shop, and each is left unconnected if it does not exist yet.
void BuildAfterWinScreens(UIManager& ui) {
    BuildSkinProgress(ui);
    BuildLeagues(ui);
    BuildRankBar(ui);
    BuildLevelBar(ui);
    BuildStartButtons(ui);
}

}  // namespace Content::Screens
