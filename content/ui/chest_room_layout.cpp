// The chest room: nine chests on a 3-D stage under a warm gradient, the best
// treasure shown at the top, the three keys below the chests, the offer of
// three more keys for a video and the leave control, and the popup that
// shows the best treasure once found.

#include <string>

#include "content/rewards/chest_model.h"
#include "content/rewards/reward_stage_build.h"
#include "content/ui/reward_sprites.h"
#include "content/ui/reward_widgets.h"
#include "content/ui/screen_builders.h"
#include "content/ui/ui_sprites.h"
#include "engine/core/scene.h"
#include "engine/render/particles.h"
#include "game/meta/rewards/reward_stage.h"
#include "game/meta/rewards/ui_chest_room.h"
#include "game/ui/run_widgets/ui_perfect_button.h"

namespace Content::Screens {

using namespace UIStyle;
using engine::Ref;

namespace {
// Centre-to-centre spacing of the chests in both directions. The touch areas made in MakeChest are
// 280 wide, so neighbours keep a gap of 25; a cell smaller than 280 would make them overlap.
constexpr float kCell = 305.0f;
constexpr float kGridY = -110.0f;

// Splits the index into a column (i % 3) and a row (i / 3), filling left to right from the top row
// down. Chest 0 lands at (-305, 195), chest 4 at (0, -110), the grid's centre, and chest 8 at
// (305, -415). An index past 8 would start a fourth row below.
Vector2 ChestPlace(int i) {
    return {(i % 3 - 1) * kCell, kGridY - (i / 3 - 1) * kCell};
}

// Makes one chest in two halves that share the same place: a transparent panel with the button and
// prize widgets, and a 3-D model on the stage. It reads `chestsGrid` and `stage` from the room, so
// both must be set before the first call.
UIChest* MakeChest(UIChestRoom& room, int i) {
    const Vector2 place = ChestPlace(i);
    engine::Image* area = Panel("Chest " + std::to_string(i), T(room.chestsGrid), kCentre, place,
                                {280, 280}, {1, 1, 1, 0}, 40, false);
    auto* chest = area->gameObject()->AddComponent<UIChest>();
    // The click handler holds a Ref and tests it, so a tap does nothing once the chest is gone.
    Ref<UIChest> ref(chest);
    area->gameObject()->AddComponent<engine::Button>()->onClick += [ref] {
        if (ref) ref->OpenChest();
    };
    engine::RectTransform* item = Node("Item", T(area), kCentre, {0, 0}, {280, 280});
    chest->itemUI = Group(item->gameObject(), 0.0f, false);
    chest->goldIcon = Icon("Icon", T(item), kCentre, {0, 0}, {150, 150}, Sprites::Coin());
    chest->goldText = Label("Amount", T(item), kCentre, {0, -110}, {280, 90}, "0", 80, kGold);
    // Without a stage the chest still gets its button and prize widgets, but its pivot, lid and
    // open effect are not assigned here.
    if (room.stage) {
        engine::GameObject* spot =
            engine::GameObject::Create("Chest Spot " + std::to_string(i), room.stage->transform());
        spot->SetLayer(room.stage->gameObject()->layer());
        // Subtracting the stage's position turns the stage point into an offset from the stage.
        // That offset serves as a local position only while the stage is neither rotated nor
        // scaled.
        spot->transform().SetLocalPosition(room.stage->StagePoint(place) -
                                           room.stage->transform()->position());
        Rewards::ChestModel model = Rewards::BuildChestModel(*spot, 2.2f);
        // Must follow BuildChestModel, so that the parts it has just added under the spot also
        // take the stage's layer.
        spot->SetLayerRecursively(spot->layer());
        chest->chestPivot = model.pivot;
        chest->lid = model.lid;
        auto* burst =
            spot->AddComponent<engine::ParticleSystem>(engine::ParticleSystem::Preset::Sparkles);
        // Lets the burst play on even when the game's time scale is zero.
        burst->settings.useUnscaledTime = true;
        burst->settings.burstCount = 28;
        burst->settings.startSpeedMax = 6.0f;
        chest->openEffect = burst;
    }
    return chest;
}

void BuildKeys(UIChestRoom& room, engine::Transform* root) {
    engine::RectTransform* row = Node("Keys", root, kBottom, {0, 385}, {420, 130});
    // The offset (i - 1) * 140 gives -140, 0 and 140, which centres the row for three keys only;
    // another `kKeys` needs a new offset.
    for (int i = 0; i < UIChestRoom::kKeys; ++i) {
        engine::Image* slot = Panel("Key " + std::to_string(i), T(row), kCentre,
                                    {(i - 1) * 140.0f, 0}, {120, 120}, {0, 0, 0, 0.3f}, 60, false);
        Icon("Filled", T(slot), kCentre, {0, 0}, {96, 96}, Sprites::Key());
        // The list holds the slots, not the key pictures inside them, in order from left to right.
        room.keysIcons.push_back(slot->rectTransform());
    }
}

void BuildBestTreasure(UIChestRoom& room, engine::Transform* root) {
    engine::Image* panel =
        Panel("Best", root, kTop, {0, -520}, {520, 160}, {1, 1, 1, 0.18f}, 50, false);
    Label("Title", T(panel), kCentre, {95, 0}, {300, 90}, "BEST PRIZE", 52, kCream);
    // The skin and gem icons sit almost on top of each other at the panel's left edge, so they are
    // alternatives: showing both would draw one over the other.
    room.bestTreasureIcon =
        Icon("Skin", T(panel), {0, 0.5f}, {100, 0}, {150, 150}, Sprites::MysterySkin());
    room.bestRubies = Icon("Gems", T(panel), {0, 0.5f}, {110, 0}, {140, 140}, Sprites::Gem());
}

void BuildPopup(UIChestRoom& room, engine::Transform* root) {
    engine::RectTransform* popup = Fill("Treasure Popup", root);
    room.treasurePopupGroup = Group(popup->gameObject(), 0.0f, false);
    // The backdrop fills the screen, so it gives up raycasts to keep from catching taps meant for
    // what lies beneath.
    Backdrop(T(popup), {0.05f, 0.02f, 0.1f, 0.5f})->SetRaycastTarget(false);
    MakeRays(T(popup), kCentre, {0, 60}, 1000, {1, 0.9f, 0.45f, 0.9f});
    room.treasurePopup = Node("Card", T(popup), kCentre, {0, 60}, {420, 420});
    Icon("Back", T(room.treasurePopup), kCentre, {0, 0}, {360, 360}, Sprites::Circle(), kCream);
    room.treasurePopupIcon =
        Icon("Icon", T(room.treasurePopup), kCentre, {0, 0}, {280, 280}, Sprites::MysterySkin());
    Label("Text", T(room.treasurePopup), kBottom, {0, -70}, {900, 120}, "BEST PRIZE FOUND!", 90,
          kGold);
    popup->gameObject()->SetActive(false);
}
}  // namespace

void BuildChestRoom(UIManager& ui, UserData* wallet) {
    auto* room = AddScreen<UIChestRoom>(ui, "UIChestRoom");
    room->currencyInterface = wallet;
    room->chestRoomGroup = room->canvas;
    room->moneyIcon = Sprites::Coin();
    // The stage comes before anything that uses it: the stage view below, and MakeChest, which
    // places its models by it.
    room->stage = Rewards::BuildRewardStage(*ui.gameObject()->scene(), "Chest Room Stage", 1,
                                            {0.98f, 0.62f, 0.32f, 1}, {0.46f, 0.16f, 0.42f, 1});
    engine::Transform* root = T(room);
    Rewards::AddStageView(*room->stage, root);
    MakeHeadline(root, {0, -370}, "CHEST ROOM", 110);
    BuildBestTreasure(*room, root);
    room->chestsGrid = Fill("Chests", root);
    // Only stored here, not called: the room makes its chests through this function, passing
    // itself and an index.
    room->chestTemplate = MakeChest;

    // The hint and the video button below share the same spot, 250 above the bottom edge, so they
    // are meant to take turns.
    engine::RectTransform* hint = Node("Choose", root, kBottom, {0, 250}, {1000, 100});
    room->choseChestGroup = Group(hint->gameObject(), 1.0f, false);
    Label("Text", T(hint), kCentre, {0, 0}, {1000, 100}, "TAP A CHEST TO OPEN IT", 64);
    BuildKeys(*room, root);

    VideoButton more = MakeVideoButton("More Keys", root, kBottom, {0, 250}, {620, 170}, "+3 KEYS");
    Icon("Key", T(more.button), kRight, {-70, 0}, {90, 90}, Sprites::Key());
    room->GetKeyAD = more.pulse;
    Ref<UIChestRoom> ref(room);
    more.button->onClick += [ref] {
        if (ref) ref->AddKeys_Watch();
    };
    engine::Button* leave = nullptr;
    // MakeNoThanks returns the text and hands back its button through `leave`, which the next
    // statement dereferences.
    room->noThanksText = MakeNoThanks("Leave", root, kBottom, {0, 110}, "No, thanks", &leave);
    leave->onClick += [ref] {
        if (ref) ref->CloseChestRoom();
    };
    BuildPopup(*room, root);
    // Comes after the widgets, the stage and the chest template are in place, since the room is
    // set up from them and the prize table.
    room->InitializeChestRoom(PrizeTables::Shared().chestRoom);
    Finish(room);
}

}  // namespace Content::Screens
