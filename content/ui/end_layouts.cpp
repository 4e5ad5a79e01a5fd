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
        BigButton("Done", parent, kBottom, {0, 300}, {600, 170}, label, color, Sprites::Play());
    done->onClick += std::move(onClick);
    return Group(done->gameObject());
}

// A gold star with a dark edge, as the header's ribbon wears them.
void Star(engine::Transform* parent, const char* name, engine::Vector2 pos, float size) {
    Icon(std::string(name) + " Edge", parent, kCentre, pos, {size + 16, size + 16}, Sprites::Star(),
         kInk);
    Icon(name, parent, kCentre, pos, {size, size}, Sprites::Star(), kGold);
}

// The end screens' title: white on a coloured ribbon with a star at each end,
// below the key row and clear of the world's signs above the runner.
engine::Text* Ribbon(engine::Transform* root, const std::string& text, Color color) {
    engine::Image* ribbon = Panel("Ribbon", root, kTop, {0, -650}, {860, 150}, color, 75);
    Star(T(ribbon), "Star Left", {-430, 6}, 150);
    Star(T(ribbon), "Star Right", {430, 6}, 150);
    engine::Text* header = Label("Header", T(ribbon), kCentre, {0, 0}, {700, 130}, text, 80);
    header->SetBestFit(true, 40, 80);
    return header;
}

void BuildRevive(UIManager& ui, UIFailed* failed) {
    auto* revive = AddScreen<UIReviveScreen>(ui, "UIReviveScreen");
    engine::Transform* root = T(revive);
    UIBlurredStill::AddTo(*root);
    revive->blackout = Backdrop(root, {0.05f, 0.04f, 0.12f, 0.82f});
    revive->header = Label("Header", root, kTop, {0, -390}, {960, 150}, "LEVEL 1 FAILED", 92, kRed);
    revive->header->SetBestFit(true, 48, 92);
    Label("Continue", root, kTop, {0, -530}, {1000, 120}, "CONTINUE?", 80);

    // The ring sits below the question, clear of it.
    engine::Image* ring = Icon("Ring", root, kCentre, {0, 110}, {420, 420}, Sprites::Ring(), kGold);
    ring->SetFillMethod(engine::Image::FillMethod::Radial360);
    ring->SetFillOrigin(engine::Image::RadialTop);
    revive->counterProgressLine = ring;
    engine::Image* centre =
        Icon("Centre", root, kCentre, {0, 110}, {315, 315}, Sprites::Circle(), kOrange);
    centre->SetFillMethod(engine::Image::FillMethod::Radial360);
    centre->SetFillOrigin(engine::Image::RadialTop);
    revive->counterProgressCenter = centre;
    Icon("Clock", T(centre), kCentre, {0, 0}, {170, 170}, Sprites::Clock());

    Ref<UIReviveScreen> ref(revive);
    revive->reviveButton = BigButton("Revive", root, kCentre, {0, -300}, {640, 190}, "REVIVE",
                                     kGreen, Sprites::Play());
    revive->reviveButton->onClick += [ref] {
        if (ref) ref->Revive_Watch();
    };
    revive->noThanks = Label("No Thanks", root, kCentre, {0, -500}, {520, 110}, "No, thanks", 58);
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

// The runner and what the finish made of the run (the scale's weight, the
// pins, the jump) stay in sight in the middle; the reward sits below them.
void BuildFinish(UIManager& ui) {
    auto* finish = AddScreen<UIFinish>(ui, "UIFinish");
    engine::Transform* root = T(finish);
    Backdrop(root, {0.10f, 0.06f, 0.24f, 0.25f});
    finish->headerText = Ribbon(root, "LEVEL 1 COMPLETED!", kOrange);
    // From the bottom: CONTINUE, the rank's bar (the progression's), then
    // the reward.
    engine::Image* panel = Panel("Earnings", root, kBottom, {0, 715}, {560, 180}, kCream, 80);
    finish->moneysGroup = panel->rectTransform();
    finish->moneysIcon = Icon("Coin", T(panel), {0, 0.5f}, {110, 0}, {130, 130}, Sprites::Coin());
    // Left-aligned after the coin, with room between them.
    finish->moneysText = Label("Amount", T(panel), {0, 0.5f}, {380, 0}, {340, 160}, "+0", 115,
                               kGold, engine::TextAnchor::MiddleLeft);
    finish->moneysText->SetBestFit(true, 56, 115);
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
    failed->headerText = Ribbon(root, "LEVEL 1 FAILED!", kRed);
    failed->headerGroup = failed->headerText->transform()->parent()->gameObject();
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
