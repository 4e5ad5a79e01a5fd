// The roulette: the lucky box on its stage with a pulsing "tap to open"; a
// white flash; the reel of prize pictures behind a framed window; and the
// prize card with its rays, name, description or amount and claim control.

#include <string>

#include "content/rewards/box_models.h"
#include "content/rewards/reward_stage_build.h"
#include "content/tools/tool_icons.h"
#include "content/ui/reward_sprites.h"
#include "content/ui/reward_widgets.h"
#include "content/ui/screen_builders.h"
#include "content/ui/ui_sprites.h"
#include "engine/ui/scroll_rect.h"
#include "game/meta/rewards/prize_tables.h"
#include "game/meta/rewards/reward_stage.h"
#include "game/meta/rewards/ui_roulette.h"
#include "game/meta/tools/tool_catalog.h"

namespace Content::Screens {

using namespace UIStyle;
using engine::Ref;

namespace {
// The strip is this many pitches long while the window shows three. An even count keeps the two
// card colours alternating if the last slot is followed by the first.
constexpr int kSlots = 6;
// Applies only below the "Scaled" node. The frame and the window lie outside it, so their heights
// multiply by this factor themselves.
constexpr float kReelScale = 1.7f;

// Chooses the picture by the prize's exact name, so a name changed in the prize table has to be
// changed here as well; otherwise it falls through to the mystery skin without any error.
UISprite PrizePicture(const RouletteTreasure& t) {
    if (t.name == "Gold Coins") return Sprites::Coin();
    if (t.name == "Gems") return Sprites::Gem();
    if (t.name == "Keys") return Sprites::Key();
    if (t.name == "Gear Skin") {
        const ToolCatalog& tools = ToolCatalog::Shared();
        // The gear prize shows the last skin of the first tool. With no tools, or with a single
        // skin on the first one, it falls through to the mystery skin.
        if (!tools.tools.empty() && tools.tools.front().skins.size() > 1)
            return Tools::SkinIcon(tools.tools.front(), tools.tools.front().skins.back());
    }
    return Sprites::MysterySkin();
}

// Nests frame, window, scaled node and strip. The slots keep plain kPitch units inside, and the
// scaled node alone enlarges them to the window's size.
void BuildReel(UIRoulette& r, engine::Transform* root) {
    engine::RectTransform* group = Fill("Reel", root);
    r.rouleteGroup = group->gameObject();
    engine::RectTransform* view = Node("Reel Wheel", T(group), kCentre, {0, 60}, {700, 900});
    r.Wheel = Group(view->gameObject());
    // 60 larger than the window both ways, which leaves a gold border of 30 on each side.
    Panel("Frame", T(view), kCentre, {0, 0}, {560, 3 * UIRoulette::kPitch * kReelScale + 60}, kGold,
          60);
    engine::Image* window = Panel("Window", T(view), kCentre, {0, 0},
                                  {500, 3 * UIRoulette::kPitch * kReelScale}, kCream, 40, false);
    // Clips the strip, which is twice as long as the window, to the three visible rows.
    window->gameObject()->AddComponent<engine::RectMask>();
    engine::RectTransform* scaled =
        Node("Scaled", T(window), kTop, {0, 0}, {240, 3 * UIRoulette::kPitch});
    // With the pivot on the top edge the node grows downwards from the window's top. Three pitches
    // times the scale are then exactly the window's height; a centred pivot would push the first
    // row out of view.
    scaled->SetPivot({0.5f, 1});
    scaled->transform()->SetLocalScale({kReelScale, kReelScale, 1});
    r.Roulette = Node("Strip", T(scaled), kTop, {0, 0}, {240, kSlots * UIRoulette::kPitch});
    r.Roulette->SetPivot({0.5f, 1});
    for (int i = 0; i < kSlots; ++i) {
        // The slots all start at the same spot at the strip's bottom; nothing here spreads them
        // out. The coin is only a first picture for each.
        engine::Image* slot =
            Panel("Slot " + std::to_string(i), T(r.Roulette), kBottom, {0, 0}, {220, 124},
                  i % 2 ? kCream : Color{1, 0.93f, 0.8f, 1}, 24, false);
        Icon("Prize", T(slot), kCentre, {0, 0}, {104, 104}, Sprites::Coin());
        // Pushed in index order, so slots[i] is the card named "Slot i".
        r.slots.push_back(slot->rectTransform());
    }
    // The window's middle row is where the reel stops.
    for (float side : {-1.0f, 1.0f})
        Icon("Marker", T(view), kCentre, {side * 300, 0}, {90, 100}, Sprites::Pointer())
            ->transform()
            ->SetLocalEulerAngles({0, 0, side * 90});
    group->gameObject()->SetActive(false);
}

// Builds the prize card. The order of treasureElements is fixed for UIRoulette: 0 the picture
// block, 1 the name, 2 the description or amount, 3 the claim button.
void BuildPrize(UIRoulette& r, engine::Transform* root) {
    engine::RectTransform* frame = Fill("Prize", root);
    // The card is hidden twice, by alpha zero here and by the inactive object at the end, so
    // showing it takes both.
    r.treasureFrame = Group(frame->gameObject(), 0.0f);
    // Made before the picture block so that the rays are drawn behind it.
    r.treasureEffect = MakeRays(T(frame), kCentre, {0, 250}, 1100, Color::white());
    r.treasureElements[0] = Node("Block", T(frame), kCentre, {0, 250}, {300, 300});
    r.treasureBackground = Icon("Back", T(r.treasureElements[0]), kCentre, {0, 0}, {300, 300},
                                Sprites::Circle(), kCream);
    r.treasureIcon =
        Icon("Icon", T(r.treasureElements[0]), kCentre, {0, 0}, {220, 220}, Sprites::Coin());
    r.treasureElements[1] = Node("Name", T(frame), kCentre, {0, -60}, {1000, 140});
    r.nameText =
        Label("Text", T(r.treasureElements[1]), kCentre, {0, 0}, {1000, 140}, "", 110, kGold);
    r.nameText->SetBestFit(true, 50, 110);
    r.treasureElements[2] = Node("Description", T(frame), kCentre, {0, -200}, {1000, 120});
    r.descriptionText =
        Label("Text", T(r.treasureElements[2]), kCentre, {0, 0}, {980, 110}, "", 56, kCream);
    r.descriptionText->SetBestFit(true, 28, 56);
    // The amount sits in the same element and the same place as the description text, so only one
    // of the two can be shown at a time without overlapping.
    r.amountGroup = Node("Amount", T(r.treasureElements[2]), kCentre, {0, 0}, {1000, 120});
    r.amountText = Label("Text", T(r.amountGroup), kCentre, {-60, 0}, {400, 120}, "0", 100);
    // The order coin, gem, key is the index into amountIcons. The three marks share one position,
    // so a single one should be visible.
    const UISprite marks[3] = {Sprites::Coin(), Sprites::Gem(), Sprites::Key()};
    for (int i = 0; i < 3; ++i)
        r.amountIcons[i] = Icon("Mark", T(r.amountGroup), kCentre, {170, 0}, {110, 110}, marks[i]);
    engine::Button* claim = BigButton("Claim", T(frame), kBottom, {0, 300}, {520, 170}, "CLAIM",
                                      kGreen, Sprites::Star());
    r.treasureElements[3] = claim->rectTransform();
    // The handler holds a Ref and tests it, so a click after the roulette is gone does nothing.
    Ref<UIRoulette> ref(&r);
    claim->onClick += [ref] {
        if (ref) ref->GiveTreasure();
    };
    frame->gameObject()->SetActive(false);
}
}  // namespace

// Children are drawn in the order they are made: stage view, headline, box prompt, reel, prize
// card and, over them all, the flash. Moving a call changes what covers what.
void BuildRoulette(UIManager& ui) {
    auto* r = AddScreen<UIRoulette>(ui, "UIRoulette");
    // Has to come before the loop, which gives pictures to the treasures found in the roulette at
    // that moment.
    r->Configure(PrizeTables::Shared().roulette);
    for (UIRoulette::Treasure& t : r->treasures) {
        t.icon = PrizePicture(t);
        t.backgroundImage = Sprites::Circle();
    }
    r->stage = Rewards::BuildRewardStage(*ui.gameObject()->scene(), "Roulette Stage", 3,
                                         {0.55f, 0.35f, 0.95f, 1}, {0.12f, 0.06f, 0.3f, 1});
    Rewards::BoxModel box = Rewards::BuildLuckyBox(*r->stage->gameObject(), {0, 0.4f, 0}, 3.6f);
    r->luckyBox3D = box.root;
    engine::Transform* root = T(r);
    Rewards::AddStageView(*r->stage, root);
    MakeHeadline(root, {0, -200}, "LUCKY BOX", 130);

    engine::RectTransform* boxView = Fill("Box", root);
    r->luckyBoxGroup = boxView->gameObject();
    r->tapToOpen = Node("Tap", T(boxView), kCentre, {0, 40}, {700, 700});
    engine::Image* area = r->tapToOpen->gameObject()->AddComponent<engine::Image>();
    // An image with alpha zero is not seen but gives the button an area of 700 x 700 to be tapped.
    // The prompt below is a separate label.
    area->SetColor({1, 1, 1, 0});
    r->tapButton = r->tapToOpen->gameObject()->AddComponent<engine::Button>();
    r->tapButton->transition = engine::Selectable::Transition::None;
    r->tapText = Label("Prompt", T(boxView), kBottom, {0, 330}, {900, 120}, "TAP TO OPEN!", 96);
    BuildReel(*r, root);
    BuildPrize(*r, root);
    r->flash = Icon("Flash", root, kCentre, {0, 40}, {400, 400}, Sprites::Circle());
    // Scale zero keeps the flash out of sight until something enlarges it. It is centred on {0,
    // 40}, the middle of the tap area, so it grows out of the box.
    r->flash->transform()->SetLocalScale({0, 0, 0});
    Finish(r);
}

}  // namespace Content::Screens
