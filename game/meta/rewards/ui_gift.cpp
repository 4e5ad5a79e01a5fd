/*
 * Runs a gift box screen from offer to payout, for a money prize and for a skin prize shown in
 * advance. Open leads to InitializeGift, which resets the widgets, starts the box's motion and
 * lets TreasureLogic settle the prize. WatchAD passes its result to OpenGift, which after a delay
 * leads to RevealContent, where the prize is granted, and then to Hide. The derived class swaps
 * the prize steps through virtual calls and keeps this sequence. Two flags guard the order: open_
 * holds from Open to Hide, opening_ from a successful video until closing has finished.
 */
#include "game/meta/rewards/ui_gift.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/render/particles.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/audio_handler.h"
#include "game/meta/rewards/prize_tables.h"
#include "game/meta/rewards/reward_skins.h"
#include "game/meta/rewards/reward_stage.h"
#include "game/meta/screen_moves.h"
#include "game/meta/tools/ui_tool_object.h"
#include "game/services/ad_manager.h"
#include "game/services/events_manager.h"
#include "game/ui/run_widgets/ui_perfect_button.h"

using engine::Ease;
using engine::Tweens;
using engine::UITweens;
using engine::Vector3;

namespace {
HC::Core::AudioHandler* Audio() {
    return HC::Core::AudioHandler::instance;
}

}  // namespace

bool UIGift::Open() {
    if (open_) return false;
    if (!IsAvailable()) {
        // The callback is moved into a local before the call, so it may assign a new onGiftClose
        // while it runs.
        if (auto done = std::move(onGiftClose)) done();
        return false;
    }
    open_ = true;
    gameObject()->SetActive(true);
    if (stage) stage->SetShown(true);
    InitializeGift(GetScreenName(), nullptr);
    return true;
}

// Virtual calls to Reset and TreasureLogic let a derived gift prepare its own look. Reset must
// come first, because the fades and tweens below start from the values it sets.
void UIGift::InitializeGift(const std::string& headerText, UISkinInfo* giftSkin) {
    Reset();
    if (group) {
        group->SetInteractable(true);
        group->SetAlpha(0.0f);
        UITweens::Fade(group, 1.0f, 0.35f).SetUpdate(true);
    }
    if (header && !headerText.empty()) header->SetText(headerText);
    if (gift) {
        // Tweens left from an earlier showing, such as the shrink started by Hide, would go on
        // writing the scale set on the next line.
        Tweens::Kill(gift);
        gift->SetLocalScale(Vector3::zero());
        gift->SetLocalEulerAngles(Vector3::zero());
        // The turn first: it clears the box's tweens, the growing one included.
        ScreenMoves::TurnForever(gift, Vector3(0, 360, 0), 3.0f);
        Tweens::Scale(gift, 1.0f, 0.5f).SetEase(Ease::OutBack).SetUpdate(true);
        if (giftLid) {
            // The box hops to its jingle: the lid bounces on it.
            Tweens::Kill(giftLid);
            // One rise and fall takes 2 x 0.23 = 0.46 s, so two hops take 0.92 s, close to the
            // 0.917 passed with the sound below.
            Tweens::LocalMoveY(giftLid, giftLid->localPosition().y + 0.25f, 0.23f)
                .SetEase(Ease::OutQuad)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetUpdate(true);
        }
        if (auto* audio = Audio()) audio->PlayRapid("giftJump", 0.917f);
    }
    if (itemFX) itemFX->Play();
    if (adButton) adButton->PlayAnimation(true);
    if (treasureTextCanvas) treasureTextCanvas->SetAlpha(0.0f);
    engine::Ref<UIGift> self(this);
    // The decline text stays unusable and transparent for the first 3 s. The callback does nothing
    // if the screen is gone or the box is already being opened.
    Tweens::DelayedCall(3.0f, [self] {
        if (!self || !self->noThanks || self->opening_) return;
        ScreenMoves::SetTextButtonUsable(self->noThanks, true);
        UITweens::Fade(self->noThanks, 0.5f, 1.0f).SetUpdate(true);
    }).SetTarget(this);
    // Set before TreasureLogic, which reads it: null means a money gift. Open passes null, and
    // UIExposedGift replaces the value with its own draw.
    bestTreasure = giftSkin;
    TreasureLogic();
}

void UIGift::TreasureLogic() {
    if (bestTreasure) {
        ApplySprite(treasureIcon, bestTreasure->icon);
        if (treasureIcon) treasureIcon->gameObject()->SetActive(true);
        if (RubiesIcon) RubiesIcon->gameObject()->SetActive(false);
        return;
    }
    if (treasureIcon) treasureIcon->gameObject()->SetActive(false);
    const PrizeTables::Gift& table = PrizeTables::Shared().gift;
    // The amount is fixed here, before any video. The label, the event and the wallet credit all
    // use this one moneysCount, so it must not be drawn again later.
    moneysCount = engine::Random::Range(table.moneyMin, table.moneyMax + 1);
    // Appended: GCC 12 misreads "+" + text as overlapping copies.
    std::string amount = "+";
    amount.append(std::to_string(moneysCount));
    if (rubiesText) rubiesText->SetText(amount);
}

// The video can outlast the screen, so the callback holds a Ref and checks it before use.
void UIGift::WatchAD() {
    if (!open_ || opening_) return;
    engine::Ref<UIGift> self(this);
    ADManager::ShowRewardedAd(
        [self](bool success) {
            if (self) self->OpenGift(success);
        },
        gameObject()->name());
}

void UIGift::OpenGift(bool success) {
    // Checked again because the result arrives later: the gift may have been closed meanwhile, and
    // opening_ is set only below, so a second result must not open the box twice.
    if (!open_ || opening_) return;
    if (!success) {
        Hide();
        return;
    }
    // Stays set through the reveal and the closing fade; the closing step in Hide clears it.
    opening_ = true;
    if (gift) {
        Tweens::Kill(gift);
        if (giftLid) {
            // The endless hop must end first, since it and the jump both move the lid.
            Tweens::Kill(giftLid);
            Tweens::LocalJump(giftLid, giftLid->localPosition() + Vector3(0.6f, 1.4f, 0), 1.2f, 1,
                              0.6f)
                .SetUpdate(true);
            Tweens::LocalRotate(giftLid, Vector3(0, 0, -160), 0.6f).SetUpdate(true);
        }
        if (auto* audio = Audio()) {
            audio->PlayClip("giftOpen");
            audio->StopRapidPlay();
        }
    }
    if (buttonCanvas) {
        buttonCanvas->SetInteractable(false);
        UITweens::Fade(buttonCanvas, 0.0f, 0.2f).SetUpdate(true);
    }
    engine::Ref<UIGift> self(this);
    Tweens::DelayedCall(showDelay, [self] {
        if (self) self->RevealContent();
    }).SetTarget(this);
}

// Runs showDelay after a successful video, 0.9 s by default. The prize is granted here, not on
// closing, and Hide follows 3 s later, about 3.9 s after the video's result.
void UIGift::RevealContent() {
    // The parts shrink from 0.75 s to 1.75 s, and the box object is switched off at 1.65 s, near
    // the end of that. Entries of boxParts are used unchecked, so none may be null.
    for (engine::Transform* part : boxParts)
        Tweens::Scale(part, 0.0f, 1.0f).SetDelay(0.75f).SetUpdate(true);
    if (gift) {
        engine::Ref<engine::GameObject> box(gift->gameObject());
        Tweens::DelayedCall(1.65f, [box] {
            if (box) box->SetActive(false);
        }).SetTarget(this);
    }
    // A gift that already showed its model while closed has temporalTreasurePreview set, so no
    // second model is made and the canvas branch runs instead.
    if (treasurePreview && bestTreasure && !temporalTreasurePreview && bestTreasure->HasPreview()) {
        ShowPreview();
    } else if (treasureCanvas) {
        Tweens::Scale(treasureCanvas->transform(), 1.5f, 0.5f)
            .SetEase(Ease::OutBack)
            .SetUpdate(true);
        UITweens::Fade(treasureCanvas, 1.0f, 0.5f).SetUpdate(true);
    }
    if (treasureTextCanvas && bestTreasure) {
        if (treasureNameText) treasureNameText->SetText(bestTreasure->skinName);
        UITweens::Fade(treasureTextCanvas, 1.0f, 0.3f).SetUpdate(true);
    }
    if (openGiftFX) openGiftFX->Play();
    // Only money is reported here; the exposed gift sends its own event when it grants the skin.
    if (!bestTreasure) EventsManager::SendEvent_gift("moneyGift", std::to_string(moneysCount), 0);
    ScreenMoves::TurnForever(rays ? rays->transform() : nullptr, Vector3(0, 0, 360), 5.0f);
    engine::Haptics::Light();
    ++openedTotal;
    OpenGiftTreasure();
    engine::Ref<UIGift> self(this);
    Tweens::DelayedCall(3.0f, [self] {
        if (self) self->Hide();
    }).SetTarget(this);
}

// Callers must make sure bestTreasure is not null. The model is kept in temporalTreasurePreview
// until the closing step of Hide destroys it, and a failed creation leaves that null.
void UIGift::ShowPreview() {
    temporalTreasurePreview = bestTreasure->CreatePreview(treasurePreviewHolder);
    if (!temporalTreasurePreview) return;
    if (stage) temporalTreasurePreview->SetLayerRecursively(stage->gameObject()->layer());
    SpinPreview();
}

void UIGift::SpinPreview() {
    engine::Transform* t = &temporalTreasurePreview->transform();
    t->SetLocalScale(Vector3::zero());
    ScreenMoves::TurnForever(t, Vector3(0, 360, 0), 3.0f);  // before the growing: it clears tweens
    Tweens::Scale(t, 1.0f, 0.5f).SetEase(Ease::OutBack).SetUpdate(true);
}

// The base class credits money only, so a gift holding a skin returns before the wallet.
// UIExposedGift overrides this to grant its skin.
void UIGift::OpenGiftTreasure() {
    if (itemFX) itemFX->Stop(true);
    if (bestTreasure) return;
    // An assigned currencyInterface takes precedence over the shared user data.
    ICurrency* wallet = currencyInterface ? currencyInterface : UserData::instance;
    if (wallet) wallet->AddMoneys(moneysCount, MoneyType::MainCurrency, 1.0f);
}

void UIGift::Hide() {
    if (!open_) return;
    // Cleared first, so a repeated call, such as the timed one from RevealContent after an earlier
    // close, returns at once.
    open_ = false;
    if (auto* audio = Audio()) audio->StopRapidPlay();
    if (gift && gift->localScale().x > 0.0f) Tweens::Scale(gift, 0.0f, 0.2f).SetUpdate(true);
    if (itemFX) itemFX->Stop(true);
    if (temporalTreasurePreview)
        Tweens::Scale(&temporalTreasurePreview->transform(), 0.0f, 0.2f).SetUpdate(true);
    if (buttonCanvas) buttonCanvas->SetInteractable(false);
    if (treasureCanvas) UITweens::Fade(treasureCanvas, 0.0f, 0.55f).SetUpdate(true);
    engine::Ref<UIGift> self(this);
    // The final clean-up waits for the 0.55 s fade, so the model and the box are not removed while
    // still visible. Without a group there is no fade to wait for, and it runs immediately.
    auto closed = [self] {
        if (!self) return;
        if (self->gift) Tweens::Kill(self->gift);
        if (self->temporalTreasurePreview) {
            engine::Destroy(self->temporalTreasurePreview);
            self->temporalTreasurePreview = nullptr;
        }
        if (self->stage) self->stage->SetShown(false);
        self->gameObject()->SetActive(false);
        // TreasureLogic may have switched off either icon, so both are turned back on for the next
        // showing.
        if (self->treasureIcon) self->treasureIcon->gameObject()->SetActive(true);
        if (self->RubiesIcon) self->RubiesIcon->gameObject()->SetActive(true);
        if (self->rays) Tweens::Kill(self->rays->transform());
        if (self->adButton) self->adButton->StopAnimation(true);
        self->opening_ = false;
        // Comes last, when the object is inactive and opening_ is cleared, so the handler meets a
        // fully closed gift and may open it again.
        if (auto done = std::move(self->onGiftClose)) done();
    };
    if (!group) return closed();
    group->SetInteractable(false);
    UITweens::Fade(group, 0.0f, 0.55f).SetUpdate(true).OnComplete(closed);
}

void UIGift::Reset() {
    if (buttonCanvas) {
        buttonCanvas->SetInteractable(true);
        buttonCanvas->SetAlpha(1.0f);
    }
    if (rubiesCountGroup) rubiesCountGroup->SetAlpha(1.0f);
    if (treasureCanvas) {
        treasureCanvas->SetAlpha(0.0f);
        treasureCanvas->transform()->SetLocalScale(Vector3::zero());
    }
    ScreenMoves::SetTextButtonUsable(noThanks, false);
    if (noThanks) noThanks->SetColor({1, 1, 1, 0});
    if (itemFX) itemFX->gameObject()->SetActive(true);
    if (gift) {
        gift->gameObject()->SetActive(true);
        gift->SetLocalScale(Vector3::one());
    }
    // Undoes the folding done by RevealContent, which leaves every part at scale zero.
    for (engine::Transform* part : boxParts)
        part->SetLocalScale(Vector3::one());
    if (giftLid) {
        Tweens::Kill(giftLid);
        giftLid->SetLocalPosition(Vector3(0, giftLid->localPosition().y, 0));
        giftLid->SetLocalEulerAngles(Vector3::zero());
    }
}

bool UIExposedGift::IsAvailable() {
    // Only a skin the gift may give counts: with nothing but the excluded
    // skins left, there is no gift to offer.
    return RewardSkins::ToolSkinLeft(&PrizeTables::Shared().gift.excludedToolSkins);
}

// Draws with the same exclusion list that IsAvailable checks. If the draw yields nothing,
// bestTreasure stays null and OpenGiftTreasure grants nothing.
void UIExposedGift::TreasureLogic() {
    if (auto* audio = Audio()) audio->PlayClip("exposedGift_show");
    bestTreasure = RewardSkins::DrawToolSkin(&PrizeTables::Shared().gift.excludedToolSkins);
    if (!bestTreasure) return;
    if (treasureNameText) treasureNameText->SetText(bestTreasure->skinName);
    // InitializeGift sets this canvas to zero before it calls TreasureLogic, so the name shown
    // here stays visible while the box is still closed.
    if (treasureTextCanvas) treasureTextCanvas->SetAlpha(1.0f);
    if (bestTreasure->HasPreview()) {
        if (treasureIcon) treasureIcon->gameObject()->SetActive(false);
        ShowPreview();
    } else {
        ApplySprite(treasureIcon, bestTreasure->icon);
    }
}

// Replaces the base version without calling it, so no money is credited.
void UIExposedGift::OpenGiftTreasure() {
    if (auto* audio = Audio()) audio->PlayClip("treasure_open");
    if (!bestTreasure) return;
    RewardSkins::GiveToolSkin(bestTreasure, "exposed_gift");
    EventsManager::SendEvent_gift("exposedGift", bestTreasure->skinName, 0);
    opened = true;
    if (temporalTreasurePreview) {
        engine::Transform* t = &temporalTreasurePreview->transform();
        // The model swells for 0.6 s, then shrinks from 2.5 s to 2.8 s, finishing before the timed
        // Hide at 3 s.
        Tweens::Scale(t, 1.3f, 0.6f).SetEase(Ease::OutBack).SetUpdate(true);
        Tweens::Scale(t, 0.0f, 0.3f).SetDelay(2.5f).SetUpdate(true);
    }
}

void UIExposedGift::Hide() {
    UIGift::Hide();
    opened = false;
}

// The base reset hides the treasure canvas until the reveal. It is shown again afterwards at full
// size, because this prize is on view from the start, and the money count is hidden.
void UIExposedGift::Reset() {
    UIGift::Reset();
    if (treasureIcon) treasureIcon->gameObject()->SetActive(true);
    if (RubiesIcon) RubiesIcon->gameObject()->SetActive(false);
    if (rays) rays->gameObject()->SetActive(false);
    if (treasureCanvas) {
        treasureCanvas->SetAlpha(1.0f);
        treasureCanvas->transform()->SetLocalScale(Vector3::one());
    }
    if (rubiesCountGroup) rubiesCountGroup->SetAlpha(0.0f);
}
