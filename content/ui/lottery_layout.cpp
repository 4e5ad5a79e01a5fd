// The lottery: the drum on its stage under a night-blue gradient, the title
// and the skins to win, the video button that draws a ball and the decline
// text, and the white flash that covers the drum as it comes and goes.

#include "content/rewards/lottery_drum.h"
#include "content/rewards/reward_stage_build.h"
#include "content/ui/reward_widgets.h"
#include "content/ui/screen_builders.h"
#include "content/ui/ui_sprites.h"
#include "game/meta/rewards/prize_tables.h"
#include "game/meta/rewards/reward_stage.h"
#include "game/meta/rewards/ui_lottery.h"
#include "game/ui/run_widgets/ui_perfect_button.h"

namespace Content::Screens {

using namespace UIStyle;
using engine::Ref;

void BuildLottery(UIManager& ui) {
    auto* lottery = AddScreen<UILottery>(ui, "UILottery");
    lottery->group = lottery->canvas;
    // The ball count and the bans come from the shared prize table and are set before the screen
    // is passed to BuildLotteryDrum, so they are already in place for it. Keep that order.
    const PrizeTables::Lottery& table = PrizeTables::Shared().lottery;
    lottery->ballCount = table.balls;
    lottery->bans = table.bans;
    // The stage comes first: the drum is built onto its game object, and AddStageView then puts
    // the stage's picture under the root before any text, so the labels lie over it.
    lottery->stage = Rewards::BuildRewardStage(*ui.gameObject()->scene(), "Lottery Stage", 2,
                                               {0.36f, 0.52f, 0.98f, 1}, {0.16f, 0.08f, 0.36f, 1});
    Rewards::BuildLotteryDrum(*lottery->stage->gameObject(), {0, 0.9f, 0}, *lottery);
    engine::Transform* root = T(lottery);
    Rewards::AddStageView(*lottery->stage, root);
    MakeHeadline(root, {0, -200}, "LUCKY DRAW", 130);
    engine::Text* hint = Label("Hint", root, kTop, {0, -330}, {900, 70},
                               "One of these skins can be yours!", 48, kCream);
    hint->SetBestFit(true, 24, 48);
    // Built empty: there is no prize to name until a ball is drawn. Best fit lets a long name
    // shrink from 110 down to 40.
    lottery->prizeText = Label("Prize", root, kCentre, {0, -420}, {1000, 150}, "", 110, kGold);
    lottery->prizeText->SetBestFit(true, 40, 110);

    engine::RectTransform* buttons = Fill("Buttons", root);
    lottery->buttonCanvas = Group(buttons->gameObject());
    VideoButton draw =
        MakeVideoButton("Draw", T(buttons), kBottom, {0, 330}, {640, 170}, "DRAW A BALL");
    lottery->adButton = draw.pulse;
    Ref<UILottery> ref(lottery);
    draw.button->onClick += [ref] {
        if (ref) ref->WatchAD();
    };
    // Filled in by MakeNoThanks, whose return value is what the screen keeps as noThanks; the
    // click handler needs the Button itself.
    engine::Button* decline = nullptr;
    lottery->noThanks =
        MakeNoThanks("No Thanks", T(buttons), kBottom, {0, 180}, "No, thanks", &decline);
    decline->onClick += [ref] {
        if (ref) ref->Close();
    };
    // Created last so that it lies over the drum, the texts and the buttons. It starts fully
    // transparent, and with raycasts off it lets taps through even while it is white.
    engine::Image* cover = Fill("Foreground", root)->gameObject()->AddComponent<engine::Image>();
    cover->SetColor({1, 1, 1, 0});
    cover->SetRaycastTarget(false);
    lottery->foreground = cover;
    Finish(lottery);
}

}  // namespace Content::Screens
