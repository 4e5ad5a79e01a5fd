/*
 * Runs the chest room from opening to closing. OpenChestRoom resets the last round, starts a set
 * of three keys and draws the skin that may be won; GiveTreasure then settles one chest per key,
 * and the last key leads to ShowOptions, which offers a video for another set or closes the room.
 * collectedKeys counts down within a set, while attempt numbers the sets and picks the odds.
 * InitializeChestRoom has to run first, as it makes the chests and loads the tables. Delayed steps
 * hold a Ref to the room and test it before touching anything.
 */
#include "game/meta/rewards/ui_chest_room.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/particles.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/audio_handler.h"
#include "game/core/stage_manager.h"
#include "game/meta/rewards/reward_skins.h"
#include "game/meta/rewards/reward_stage.h"
#include "game/meta/screen_moves.h"
#include "game/meta/tools/ui_tools.h"
#include "game/services/ad_manager.h"
#include "game/services/events_manager.h"
#include "game/ui/run_widgets/ui_perfect_button.h"
#include "game/ui/ui_keys.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_moneys.h"

using engine::Ease;
using engine::Tweens;
using engine::UITweens;
using engine::Vector3;

namespace {
void Play(const char* clip) {
    if (auto* audio = HC::Core::AudioHandler::instance) audio->PlayClip(clip);
}

// Null for a missing icon or one without children, so callers test the result before scaling it.
engine::Transform* FilledKey(engine::RectTransform* icon) {
    return icon && icon->transform()->childCount() > 0 ? icon->transform()->GetChild(0) : nullptr;
}

// Without a stage manager the level counts as 1, which the default lastKeyBelowLevel of 5 treats
// as an early level.
int CurrentLevel() {
    auto* stages = HC::Core::StageManager::instance;
    return stages ? stages->currentStageID : 1;
}

}  // namespace

void UIChestRoom::InitializeChestRoom(const PrizeTables::ChestRoom& table) {
    chestTreasures = table.treasures;
    bestOdds = table.bestOdds;
    lastKeyBelowLevel = table.lastKeyBelowLevel;
    videoKeySets = table.videoKeySets;
    // Drops only the pointers; chests made by an earlier call are not destroyed here.
    chests.clear();
    if (!chestTemplate) return;
    for (int i = 0; i < kChests; ++i)
        if (UIChest* chest = chestTemplate(*this, i)) {
            // A template may return null for a place, so chests can hold fewer than kChests; loops
            // go by its size.
            chest->chestRoom = this;
            chests.push_back(chest);
        }
}

// Leaves attempt, collectedKeys and ready alone; OpenChestRoom sets those itself.
void UIChestRoom::Reset() {
    bestRewardDone = false;
    bestTreasure = nullptr;
    if (noThanksText) noThanksText->SetColor({1, 1, 1, 0});
    ScreenMoves::SetTextButtonUsable(noThanksText, false);
    if (choseChestGroup) choseChestGroup->SetAlpha(1.0f);
    if (GetKeyAD) GetKeyAD->transform()->SetLocalScale(Vector3::zero());
    for (UIChest* chest : chests)
        chest->ResetChest();
    for (engine::RectTransform* icon : keysIcons)
        if (engine::Transform* key = FilledKey(icon)) key->SetLocalScale(Vector3::one());
}

bool UIChestRoom::KeysReady(int needed) {
    UIKeys* keys = UIManager::GetModule<UIKeys>();
    return keys && keys->collectedKeys >= needed;
}

void UIChestRoom::SpendStoredKeys() {
    UIKeys* keys = UIManager::GetModule<UIKeys>();
    if (!keys) return;
    // Five stored keys become two. The floor at zero keeps the count from going negative when
    // fewer than three are stored.
    keys->collectedKeys = std::max(0, keys->collectedKeys - kKeys);
    // Keeps the last shown count from exceeding what is left after spending.
    keys->lastCollectedKeys = std::min(keys->lastCollectedKeys, keys->collectedKeys);
    // Spent at once: a room cannot be opened twice with the same keys.
    engine::PlayerPrefs::SetInt(UIKeys::kKeysKey, keys->collectedKeys);
    engine::PlayerPrefs::Save();
}

void UIChestRoom::OpenChestRoom() {
    // A second call while the room is open would spend another three stored keys and restart the
    // round.
    if (open_) return;
    open_ = true;
    ++roomsTotal;
    SpendStoredKeys();
    gameObject()->SetActive(true);
    attempt = 0;
    // Must come before the skin is drawn below, because Reset clears bestTreasure.
    Reset();
    if (auto* moneys = UIManager::GetModule<UIMoneys>()) {
        // The balance shows over the room, where the chests' money flies to.
        moneysPlace_ = moneys->transform()->GetSiblingIndex();
        moneys->transform()->SetAsLastSibling();
        moneys->Show();
        if (moneys->canvas) UITweens::Fade(moneys->canvas, 1.0f, 0.25f).SetUpdate(true);
    }
    engine::Log::Debug("yes");
    Play("chestRoom_open");
    if (stage) stage->SetShown(true);
    if (chestRoomGroup) {
        chestRoomGroup->SetInteractable(true);
        chestRoomGroup->SetAlpha(0.0f);
        UITweens::Fade(chestRoomGroup, 1.0f, 0.8f).SetUpdate(true);
    }
    collectedKeys = kKeys;
    ready = false;
    // Chests start 0.1 s apart, so the ninth starts at 0.8 s, well before the room turns ready at
    // 1.5 s.
    for (size_t i = 0; i < chests.size(); ++i)
        chests[i]->ShowChest(i * 0.1f);
    RevealKeys(1.5f);
    engine::Ref<UIChestRoom> self(this);
    Tweens::DelayedCall(1.5f, [self] {
        if (!self) return;
        self->ready = true;
        Play("chestRoom_showKeys");
    }).SetTarget(this);
    // Null when no locked skin can be drawn. The room then shows bestRubies instead of the skin,
    // and GiveTreasure falls through to money whatever the odds.
    bestTreasure = RewardSkins::DrawToolSkin();
    const bool best = bestTreasure != nullptr;
    if (best) {
        ApplySprite(bestTreasureIcon, bestTreasure->icon);
        ApplySprite(treasurePopupIcon, bestTreasure->icon);
    }
    if (bestTreasureIcon) bestTreasureIcon->gameObject()->SetActive(best);
    if (bestRubies) bestRubies->gameObject()->SetActive(!best);
}

// Refills the key inside each icon, which GiveTreasure shrinks as keys are spent, then pops the
// icons in one by one. With a delay of 1.5 the three start at 1.5, 1.65 and 1.8 s.
void UIChestRoom::RevealKeys(float delay) {
    for (size_t i = 0; i < keysIcons.size(); ++i) {
        engine::Transform* t = keysIcons[i]->transform();
        if (engine::Transform* key = FilledKey(keysIcons[i])) key->SetLocalScale(Vector3::one());
        // An older scale tween still running would fight the new one over the same icon.
        Tweens::Kill(t);
        t->SetLocalScale(Vector3::zero());
        Tweens::Scale(t, 1.0f, 0.45f)
            .SetEase(Ease::OutBack)
            .SetDelay(delay + i * 0.15f)
            .SetUpdate(true);
    }
}

// With the default odds, a first set on level 3 gives 11, 11 and then 100 for the last key; on
// level 5 it gives 11 for all three. A set beyond the end of bestOdds has no chance.
int UIChestRoom::BestChance(int level) const {
    if (attempt < 0 || attempt >= static_cast<int>(bestOdds.size())) return 0;
    // On the first levels the first set's last key always finds it.
    if (attempt == 0 && collectedKeys == 1 && level < lastKeyBelowLevel) return 100;
    return bestOdds[attempt];
}

void UIChestRoom::GiveTreasure(UIChest* chest, float delay) {
    if (!chest) return;
    // Compares a draw from 0 to 99 with the chance, so 11 wins on the values 0 to 10 and 100 wins
    // each time.
    const bool roll = engine::Random::Range(0, 100) < BestChance(CurrentLevel());
    // The skin is given once a room: even at 100 percent, the chests opened after it pay money.
    if (roll && bestTreasure && !bestRewardDone) {
        chest->FillTreasure(bestTreasure->icon, 0);
        // The skin is unlocked at once; only the popup waits for the chest to open.
        RewardSkins::GiveToolSkin(bestTreasure, kPlacement);
        bestRewardDone = true;
        ++bestTotal;
        if (treasurePopupGroup) {
            engine::Ref<UIChestRoom> self(this);
            Tweens::DelayedCall(delay + 0.3f, [self] {
                if (!self || !self->treasurePopupGroup) return;
                self->treasurePopupGroup->gameObject()->SetActive(true);
                self->treasurePopupGroup->SetAlpha(0.0f);
                UITweens::Fade(self->treasurePopupGroup, 1.0f, 0.3f).SetUpdate(true);
                if (self->treasurePopup) {
                    self->treasurePopup->transform()->SetLocalScale(Vector3::zero());
                    Tweens::Scale(self->treasurePopup->transform(), 1.0f, 0.5f)
                        .SetEase(Ease::OutBack)
                        .SetUpdate(true);
                }
                if (self->popupRays) self->popupRays->Play();
            }).SetTarget(this);
            Tweens::DelayedCall(delay + 2.4f, [self] {
                if (self) self->ClosePopup();
            }).SetTarget(this);
        }
    } else if (!chestTreasures.empty()) {
        // An even draw among the entries; they carry no weights.
        const ChestTreasure& t =
            chestTreasures[engine::Random::Range(0, static_cast<int>(chestTreasures.size()))];
        chest->chestTreasure = t;
        chest->FillTreasure(moneyIcon, static_cast<float>(t.count));
        engine::Ref<UIChestRoom> self(this);
        engine::Ref<UIChest> ref(chest);
        // Copied because t refers into chestTreasures and the callback runs later.
        const int count = t.count;
        Tweens::DelayedCall(delay + 0.2f, [self, ref, count] {
            if (!self) return;
            ICurrency* wallet =
                self->currencyInterface ? self->currencyInterface : UserData::instance;
            // Paid even if the chest is gone by now; only the flight of coins needs it.
            if (wallet) wallet->AddMoneys(count, MoneyType::MainCurrency, 0.0f);
            // The coins fly from the chest's money; the amount stays written
            // under it, so the room shows what each chest gave.
            if (auto* moneys = UIManager::GetModule<UIMoneys>(); moneys && ref && ref->goldIcon)
                moneys->FlyMoneys(ref->goldIcon->rectTransform(), count, MoneyType::MainCurrency);
            Play("moneyGet");
        }).SetTarget(this);
    }
    // After the decrement the count is also the index of the icon to empty: going from 3 to 2
    // shrinks the third key.
    --collectedKeys;
    if (collectedKeys >= 0 && collectedKeys < static_cast<int>(keysIcons.size()))
        if (engine::Transform* key = FilledKey(keysIcons[collectedKeys]))
            Tweens::Scale(key, 0.0f, 0.25f).SetDelay(0.3f).SetUpdate(true);
    if (collectedKeys == 0) {
        engine::Ref<UIChestRoom> self(this);
        // Later than the payment at delay + 0.2, so the money is added before the options appear.
        Tweens::DelayedCall(delay + 0.5f, [self] {
            if (self) self->ShowOptions();
        }).SetTarget(this);
    }
}

void UIChestRoom::ShowOptions() {
    engine::Ref<UIChestRoom> self(this);
    // With videoKeySets at 2, sets 0 and 1 end in a video offer and set 2 closes the room by
    // itself.
    if (attempt >= videoKeySets) {
        Tweens::DelayedCall(1.7f, [self] {
            if (self) self->CloseChestRoom();
        }).SetTarget(this);
        return;
    }
    if (GetKeyAD) {
        Tweens::Kill(GetKeyAD->transform());
        UIPerfectButton* button = GetKeyAD;
        Tweens::Scale(GetKeyAD->transform(), 1.0f, 0.5f)
            .SetEase(Ease::OutBack)
            .SetUpdate(true)
            .OnComplete([self, button] {
                // The field is compared again because the captured button may have been replaced
                // or cleared during the tween.
                if (self && self->GetKeyAD == button) button->PlayAnimation(true);
            });
    }
    if (choseChestGroup) UITweens::Fade(choseChestGroup, 0.0f, 0.35f).SetUpdate(true);
    ScreenMoves::SetTextButtonUsable(noThanksText, false);
    // The delayed reveal works only while its number is still the latest, so keys gained within
    // the three seconds cancel it.
    const unsigned serial = ++noThanksSerial_;
    Tweens::DelayedCall(3.0f, [self, serial] {
        if (!self || self->noThanksSerial_ != serial || !self->noThanksText) return;
        ScreenMoves::SetTextButtonUsable(self->noThanksText, true);
        UITweens::Fade(self->noThanksText, 0.5f, 1.0f).SetUpdate(true);
    }).SetTarget(this);
}

void UIChestRoom::AddKeys_Watch() {
    // The refill sets the count to three rather than adding to it, so it is refused while keys
    // remain. videoPending_ stops a second tap from asking for another video meanwhile.
    if (!open_ || videoPending_ || collectedKeys > 0 || attempt >= videoKeySets) return;
    videoPending_ = true;
    engine::Ref<UIChestRoom> self(this);
    ADManager::ShowRewardedAd(
        [self](bool success) {
            if (!self) return;
            // Cleared on failure too, so the player can try the video again.
            self->videoPending_ = false;
            self->AddKeys_Callback(success);
        },
        kPlacement);
}

void UIChestRoom::AddKeys_Callback(bool success) {
    // A failed video changes nothing: the offer and the leave control stay as they were.
    if (!success) return;
    ++noThanksSerial_;  // the leave control's delayed reveal is off
    if (GetKeyAD) {
        Tweens::Kill(GetKeyAD->transform());
        GetKeyAD->StopAnimation(true);
        Tweens::Scale(GetKeyAD->transform(), 0.0f, 0.35f).SetUpdate(true);
    }
    if (noThanksText) {
        Tweens::Kill(noThanksText);
        UITweens::Fade(noThanksText, 0.0f, 0.35f).SetUpdate(true);
    }
    if (choseChestGroup) {
        Tweens::Kill(choseChestGroup);
        UITweens::Fade(choseChestGroup, 1.0f, 0.35f).SetUpdate(true);
    }
    ScreenMoves::SetTextButtonUsable(noThanksText, false);
    Play("chestRoom_showKeys");
    // Moves on to the next odds, from 11 to 51 percent by default. Chests already opened stay
    // open, as Reset is not called between sets.
    ++attempt;
    collectedKeys = kKeys;
    RevealKeys(0.0f);
}

void UIChestRoom::CloseChestRoom() {
    if (!open_) return;
    open_ = false;
    // Set before the fade, so taps on chests do nothing while the room is leaving.
    ready = false;
    EventsManager::SendEvent_gift("chestRoom", bestTreasure ? bestTreasure->skinName : "money", 0);
    if (UIKeys* keys = UIManager::GetModule<UIKeys>()) keys->UpdateKeys(false);
    if (GetKeyAD) GetKeyAD->StopAnimation(true);
    for (UIChest* chest : chests)
        chest->HideChest();
    ClosePopup();
    engine::Ref<UIChestRoom> self(this);
    // Shared by both ways out: after the fade when there is a group, at once when there is none.
    auto closed = [self] {
        if (!self) return;
        if (auto* moneys = UIManager::GetModule<UIMoneys>(); moneys && self->moneysPlace_ >= 0)
            moneys->transform()->SetSiblingIndex(self->moneysPlace_);
        self->moneysPlace_ = -1;
        if (self->stage) self->stage->SetShown(false);
        self->gameObject()->SetActive(false);
        // Moved to a local first, so the handler can set a new onChestRoomClose without replacing
        // the function that is running. The stage and the room are already hidden when it runs.
        if (auto done = std::move(self->onChestRoomClose)) done();
    };
    if (chestRoomGroup) {
        chestRoomGroup->SetInteractable(false);
        UITweens::Fade(chestRoomGroup, 0.0f, 0.3f)
            .SetDelay(0.1f)
            .SetUpdate(true)
            .OnComplete(closed);
    } else {
        closed();
    }
}

void UIChestRoom::ClosePopup() {
    // Both the popup's own timer and CloseChestRoom come here; once the popup is inactive, a later
    // call does nothing.
    if (!treasurePopupGroup || !treasurePopupGroup->gameObject()->activeSelf()) return;
    engine::Ref<engine::CanvasGroup> group(treasurePopupGroup);
    UITweens::Fade(treasurePopupGroup, 0.0f, 0.35f).SetUpdate(true).OnComplete([group] {
        if (group) group->gameObject()->SetActive(false);
    });
    if (treasurePopup)
        Tweens::Scale(treasurePopup->transform(), 0.0f, 0.35f).SetDelay(0.1f).SetUpdate(true);
}
