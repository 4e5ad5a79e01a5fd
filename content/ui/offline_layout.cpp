// The offline earnings: a welcome back panel with the money earned while
// away on turning rays, the video option that pays three times as much and
// the plain claim below it.

#include "content/ui/reward_widgets.h"
#include "content/ui/screen_builders.h"
#include "content/ui/ui_sprites.h"
#include "game/core/user_data.h"
#include "game/meta/rewards/prize_tables.h"
#include "game/meta/rewards/ui_offline_earnings.h"
#include "game/ui/run_widgets/ui_perfect_button.h"
#include "game/ui/ui_blurred_still.h"
#include "game/ui/ui_fly_coin.h"

namespace Content::Screens {

using namespace UIStyle;
using engine::Ref;

void BuildOfflineEarnings(UIManager& ui, UserData* wallet) {
    auto* offline = AddScreen<UIOfflineEarnings>(ui, "UIOfflineEarnings");
    offline->currencyInterface = wallet;
    engine::Transform* root = T(offline);
    // The blurred still and the backdrop are added before the panel so that they lie behind it.
    UIBlurredStill::AddTo(*root);
    Backdrop(root);
    engine::Image* panel = Panel("Panel", root, kCentre, {0, 40}, {920, 1180}, kCream, 70);
    Label("Title", T(panel), kTop, {0, -110}, {860, 130}, "WELCOME BACK!", 96, kOrange)
        ->SetBestFit(true, 50, 96);
    engine::Text* hint = Label("Hint", T(panel), kTop, {0, -210}, {840, 70},
                               "Your gym kept earning while you were away", 42, kInk);
    hint->SetOutlineWidth(0);
    hint->SetBestFit(true, 24, 42);

    offline->rays =
        MakeRays(T(panel), kCentre, {0, 120}, 620, {1.0f, 0.86f, 0.4f, 0.85f})->rectTransform();
    engine::Image* coin = Icon("Coin", T(panel), kCentre, {0, 150}, {260, 260}, Sprites::Coin());
    // The fly component sits on the coin it works with, so the screen's flyCoin and the coin shown
    // on the rays are the same object.
    auto* fly = coin->gameObject()->AddComponent<UIFlyCoin>();
    fly->image = coin;
    offline->flyCoin = fly;
    // The "0" here and on the video button are placeholders; the screen keeps both labels so it
    // can write the real amounts.
    offline->earningsText =
        Label("Amount", T(panel), kCentre, {0, -60}, {700, 150}, "0", 130, kGold);

    // The badge reads its factor from the shared prize table, so its text follows the table: a
    // factor of 3 shows "x3".
    const int factor = PrizeTables::Shared().offline.videoFactor;
    // The button comes in three parts: label becomes the amount for the video, pulse is what the
    // screen keeps as videoButton, and button takes the click and carries the badge and coin.
    VideoButton video = MakeVideoButton("Video", T(panel), kBottom, {0, 300}, {620, 170}, "0");
    offline->earningsForVideoText = video.label;
    offline->videoButton = video.pulse;
    // A child of the button, so it moves and scales with it. Placed 10 in from the top right
    // corner and 130 wide, it hangs over the edge.
    engine::Image* badge =
        Panel("Factor", T(video.button), kTopRight, {-10, 0}, {130, 80}, kRed, 40);
    // Appended, not concatenated: GCC 12 misreads "x" + text as overlapping copies.
    Label("Text", T(badge), kCentre, {0, 0}, {130, 80},
          std::string("x").append(std::to_string(factor)), 50);
    Icon("Coin", T(video.button), kRight, {-70, 0}, {80, 80}, Sprites::Coin());
    Ref<UIOfflineEarnings> ref(offline);
    video.button->onClick += [ref] {
        if (ref) ref->WatchAD();
    };
    engine::Button* plain = BigButton("Claim", T(panel), kBottom, {0, 120}, {420, 120}, "CLAIM",
                                      kBlue, Sprites::Coin());
    // The plain claim calls Give(false) directly, while the video button goes through WatchAD.
    plain->onClick += [ref] {
        if (ref) ref->Give(false);
    };
    Finish(offline);
}

}  // namespace Content::Screens
