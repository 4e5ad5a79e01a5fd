/*
 * Lets the player earn a locked shop skin over several wins. The step added to the sequence calls
 * Show, which gets the skin from Target and moves the screen's progress on by one step. When the
 * screen reports completion, Grant unlocks the skin and reveals the equip button. Both buttons end
 * in Close, which returns control to the sequence. The name of the skin being earned lives in the
 * player prefs, which ties Target, the completion handler and Grant together.
 */
#include "game/meta/progress/skin_progress_flow.h"

#include "engine/core/runtime.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tweens.h"
#include "game/meta/after_win.h"
#include "game/track/extensions.h"

// Nothing here runs every frame, so the frame need not visit it.
[[maybe_unused]] static const bool kQuietSkinProgressFlow =
    engine::Runtime::DeclareQuiet(typeid(SkinProgressFlow));

using engine::PlayerPrefs;

void SkinProgressFlow::Awake() {
    if (screen) {
        engine::Ref<SkinProgressFlow> self(this);
        // The skin passed in is ignored; the slot is found again by the name that Target stored.
        screen->onProgressComplete += [self](HC::Core::ISkin*) {
            SkinProgressFlow* flow = self.get();
            if (!flow || !flow->shop) return;
            flow->Grant(flow->shop->GetItemSlot(PlayerPrefs::GetString(kItemKey, "")));
        };
    }
    if (continueButton)
        continueButton->onClick += [self = engine::Ref<SkinProgressFlow>(this)] {
            if (SkinProgressFlow* flow = self.get()) flow->Close();
        };
    if (equipButton)
        equipButton->onClick += [self = engine::Ref<SkinProgressFlow>(this)] {
            SkinProgressFlow* flow = self.get();
            if (!flow) return;
            // granted is set only by Grant, so pressing the button without a grant just closes the
            // screen.
            if (flow->shop && flow->granted) flow->shop->SelectItem(flow->granted->item->name);
            flow->Close();
        };
}

void SkinProgressFlow::Start() {
    JoinSequence();
}

void SkinProgressFlow::JoinSequence() {
    AfterWinSequence* sequence = AfterWinSequence::instance;
    if (!sequence) return;
    engine::Ref<SkinProgressFlow> self(this);
    sequence->Add({AfterWinSequence::SkinProgress, "skin_progress",
                   [self] { return self && self->Wanted(); },
                   [self](std::function<void()> done) {
                       if (SkinProgressFlow* flow = self.get())
                           flow->Show(std::move(done));
                       else
                           done();
                   }});
}

// Uses the same test for locked items as Target, so the sequence skips this step when there is
// nothing left to earn.
bool SkinProgressFlow::Wanted() const {
    if (!shop || !screen) return false;
    for (UIShopSlot* slot : shop->GetAllSlots(false))
        if (!slot->item->unlocked) return true;
    return false;
}

UIShopSlot* SkinProgressFlow::Target() {
    if (!shop) return nullptr;
    UIShopSlot* stored = shop->GetItemSlot(PlayerPrefs::GetString(kItemKey, ""));
    // The stored skin may have been unlocked some other way since the last win; then a new one is
    // picked.
    if (stored && !stored->item->unlocked) return stored;
    std::vector<UIShopSlot*> locked;
    for (UIShopSlot* slot : shop->GetAllSlots(false))
        if (!slot->item->unlocked) locked.push_back(slot);
    if (locked.empty()) return nullptr;
    // Shuffled before the pick so that the shop's slot order does not decide between equal
    // weights.
    HC::Core::Extensions::Shuffle(locked, true);
    UIShopSlot* pick = UIShop::GetSlotByWeightPriority(locked);
    // Stored at once, so the next win finds the same skin and continues its progress.
    PlayerPrefs::SetString(kItemKey, pick->item->name);
    // A new skin to earn starts from nothing.
    PlayerPrefs::SetFloat(UISkinProgress::kKey, 0.0f);
    return pick;
}

void SkinProgressFlow::Show(std::function<void()> done) {
    // Kept before the early exit below, because Close needs it to move the sequence on.
    done_ = std::move(done);
    granted = nullptr;
    UIShopSlot* target = Target();
    if (!screen || !target) {
        Close();
        return;
    }
    if (title) title->SetText("NEW SKIN");
    if (skinName) skinName->SetText(target->item->name);
    // An earlier grant may have left the button visible.
    if (equipButton) equipButton->gameObject()->SetActive(false);
    screen->InitializeProgress(std::nullopt, stepPerWin, target->item.get(), 1.0f);
    screen->Show();
    // The progress starts half a second later, and the reference covers a screen destroyed in
    // between.
    engine::Ref<UISkinProgress> ref(screen);
    engine::Tweens::DelayedCall(
        0.5f,
        [ref] {
            if (UISkinProgress* s = ref.get()) s->ProgressNext(1.0f, false);
        },
        true);
}

void SkinProgressFlow::Grant(UIShopSlot* slot) {
    // An unlocked slot is turned away before anything is written, so a repeated completion neither
    // buys twice nor resets the progress.
    if (!shop || !slot || slot->item->unlocked) return;
    granted = slot;
    // The grant and the new start are stored in one flush.
    PlayerPrefs::SetFloat(UISkinProgress::kKey, 0.0f);
    // Emptied rather than deleted: a key the store once held stays in it.
    PlayerPrefs::SetString(kItemKey, "");
    shop->BuyInstant(slot, false, kUnlockType);
    shop->SaveData();
    if (title) title->SetText("UNLOCKED!");
    if (equipButton) equipButton->gameObject()->SetActive(true);
}

void SkinProgressFlow::Close() {
    if (screen) screen->Hide();
    // Moved to a local first, so the callback can lead to a new Show without replacing the
    // function that is still running.
    if (auto done = std::move(done_)) done();
}
