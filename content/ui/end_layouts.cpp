// The end screens: the finish with its counted reward, the failed screen
// with the revive offer over it.

#include "content/ui/screen_builders.h"
#include "content/ui/ui_sprites.h"
#include "game/ui/run_screens.h"
#include "game/ui/ui_blurred_still.h"
#include "game/ui/ui_revive_screen.h"

namespace Content::Screens {

using namespace UIStyle;
using engine::Ref;

namespace {
// The "done" control with its own canvas group, so it can fade and lock.
engine::CanvasGroup* DoneButton(engine::Transform* parent, const std::string& label, Color color,
                                std::function<void()> onClick) {
    engine::Button* done =
        BigButton("Done", parent, kBottom, {0, 330}, {600, 180}, label, color, Sprites::Play());
    done->onClick += std::move(onClick);
    return Group(done->gameObject());
}

void BuildRevive(UIManager& ui, UIFailed* failed) {
    auto* revive = AddScreen<UIReviveScreen>(ui, "UIReviveScreen");
    engine::Transform* root = T(revive);
    UIBlurredStill::AddTo(*root);
    revive->blackout = Backdrop(root, {0.05f, 0.04f, 0.12f, 0.82f});
    revive->header = Label("Header", root, kTop, {0, -420}, {960, 160}, "LEVEL 1 FAILED", 96, kRed);
    revive->header->SetBestFit(true, 48, 96);
    Label("Continue", root, kTop, {0, -580}, {1000, 120}, "CONTINUE?", 80);

    engine::Image* ring = Icon("Ring", root, kCentre, {0, 180}, {440, 440}, Sprites::Ring(), kGold);
    ring->SetFillMethod(engine::Image::FillMethod::Radial360);
    ring->SetFillOrigin(engine::Image::RadialTop);
    revive->counterProgressLine = ring;
    engine::Image* centre =
        Icon("Centre", root, kCentre, {0, 180}, {330, 330}, Sprites::Circle(), kOrange);
    centre->SetFillMethod(engine::Image::FillMethod::Radial360);
    centre->SetFillOrigin(engine::Image::RadialTop);
    revive->counterProgressCenter = centre;
    Icon("Clock", T(centre), kCentre, {0, 0}, {180, 180}, Sprites::Clock());

    Ref<UIReviveScreen> ref(revive);
    revive->reviveButton = BigButton("Revive", root, kCentre, {0, -260}, {640, 190}, "REVIVE",
                                     kGreen, Sprites::Play());
    revive->reviveButton->onClick += [ref] {
        if (ref) ref->Revive_Watch();
    };
    revive->noThanks = Label("No Thanks", root, kCentre, {0, -480}, {520, 110}, "No, thanks", 58);
    revive->noThanks->SetRaycastTarget(true);
    auto* decline = revive->noThanks->gameObject()->AddComponent<engine::Button>();
    decline->onClick += [ref] {
        if (ref) ref->CloseReviveScreen(true);
    };
    // Declining, or no revive to offer, leaves the failed screen's own control.
    Ref<UIFailed> failedRef(failed);
    revive->onReviveFailed = [failedRef, ref] {
        if (ref) ref->Hide();
        if (UIFailed* f = failedRef.get()) f->OfferDone();
    };
    failed->reviveScreen = revive;
    Finish(revive);
}
}  // namespace

void BuildFinish(UIManager& ui) {
    auto* finish = AddScreen<UIFinish>(ui, "UIFinish");
    engine::Transform* root = T(finish);
    Backdrop(root, {0.10f, 0.06f, 0.24f, 0.45f});
    Icon("Burst", root, kTop, {0, -470}, {560, 560}, Sprites::Star(), {1, 0.9f, 0.4f, 0.35f});
    finish->headerText =
        Label("Header", root, kTop, {0, -470}, {960, 200}, "LEVEL 1 COMPLETED!", 96, kGold);
    finish->headerText->SetBestFit(true, 48, 96);
    engine::Image* panel = Panel("Earnings", root, kCentre, {0, 120}, {720, 300}, kCream, 80);
    finish->moneysGroup = panel->rectTransform();
    Icon("Coin", T(panel), {0, 0.5f}, {150, 0}, {170, 170}, Sprites::Coin());
    finish->moneysText = Label("Amount", T(panel), kCentre, {70, 0}, {460, 220}, "+0", 140, kGold);
    Ref<UIFinish> ref(finish);
    finish->doneButtonGroup = DoneButton(root, "CONTINUE", kGreen, [ref] {
        if (ref) ref->ClickDone();
    });
    Finish(finish);
}

void BuildFailed(UIManager& ui) {
    auto* failed = AddScreen<UIFailed>(ui, "UIFailed");
    engine::Transform* root = T(failed);
    Backdrop(root, {0.20f, 0.04f, 0.08f, 0.45f});
    failed->headerText =
        Label("Header", root, kTop, {0, -470}, {960, 200}, "LEVEL 1 FAILED!", 100, kRed);
    failed->headerText->SetBestFit(true, 48, 100);
    Ref<UIFailed> ref(failed);
    failed->doneButtonGroup = DoneButton(root, "TRY AGAIN", kOrange, [ref] {
        if (ref) ref->ClickDone();
    });
    // Shown when the revive offer is declined or there is none.
    failed->doneButtonGroup->gameObject()->SetActive(false);
    Finish(failed);
    BuildRevive(ui, failed);
}

}  // namespace Content::Screens
