#include "game/ui/ui_finish.h"

#include <algorithm>
#include <string>

#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/settings.h"
#include "game/core/stage_manager.h"
#include "game/core/user_data.h"
#include "game/services/ad_manager.h"
#include "game/ui/ui_effects.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_moneys.h"
#include "game/ui/ui_rate_us.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

namespace {
int CurrentStage() {
    auto* stages = HC::Core::StageManager::instance;
    return stages ? stages->currentStageID : 1;
}

// Grows an object from nothing with a little overshoot.
engine::Tween PopUp(engine::Transform* t) {
    t->SetLocalScale(Vector3::zero());
    return Tweens::Scale(t, 1.0f, 0.4f).SetEase(Ease::OutBack);
}

// What the run pays: its money, and never less than the least payout.
int Payout() {
    UserData* wallet = UserData::instance;
    if (!wallet) return 0;
    const HC::Core::Settings* s = HC::Core::Settings::GetSettings();
    wallet->currentStageMoneys = std::max(wallet->currentStageMoneys, s ? s->minFinishMoneys : 0);
    return wallet->currentStageMoneys;
}
}  // namespace

void ClickDoneAndRestart(engine::CanvasGroup* doneButtonGroup,
                         const std::function<void(std::function<void()> restart)>& beforeRestart) {
    // A prompt still shown over the end screen is answered first.
    if (UIManager::instance && UIManager::instance->DoneHeld()) return;
    if (doneButtonGroup) {
        if (!doneButtonGroup->interactable()) return;
        doneButtonGroup->SetInteractable(false);
        Tweens::Kill(doneButtonGroup);
        engine::UITweens::Fade(doneButtonGroup, 0.0f, 0.35f);
    }
    auto restart = [] {
        if (UIManager::instance) UIManager::instance->Restart(0.5f);
    };
    if (beforeRestart)
        beforeRestart(restart);
    else
        restart();
}

void UIFinish::Show() {
    ADManager::ShowInterstitialAd("Finish");
    UIScreen::Show();
    if (headerText) headerText->SetText("LEVEL " + std::to_string(CurrentStage()) + " COMPLETED!");
    // The player watches the balance count up while the earnings fly in.
    if (auto* moneys = UIManager::GetModule<UIMoneys>()) moneys->Show();
    WinSequence(Payout());
}

void UIFinish::WinSequence(int moneys) {
    engine::Sequence sequence = Tweens::Sequence();
    // What the count will start from, rather than a "+0" that was never paid.
    if (moneysText) moneysText->SetText("+1");
    if (moneysGroup) {
        moneysGroup->transform()->SetLocalScale(Vector3::zero());
        sequence.Insert(0.4f, PopUp(moneysGroup->transform()));
    }
    engine::Ref<UIFinish> self(this);
    sequence.InsertCallback(kPayAt, [self, moneys] {
        if (UIFinish* finish = self.get()) finish->Pay(moneys);
    });
    if (doneButtonGroup) {
        doneButtonGroup->transform()->SetLocalScale(Vector3::zero());
        doneButtonGroup->SetInteractable(false);
    }
    // Once the coins have landed: the screens that follow a win (the rate-us
    // prompt after two wins of this launch), then the done control as soon
    // as none of them holds it.
    sequence.InsertCallback(kFollowersAt, [self] {
        UIFinish* finish = self.get();
        if (!finish) return;
        if (auto* rate = UIManager::GetModule<UIRateUs>()) rate->Show();
        finish->donePending_ = true;
    });
    sequence.SetTarget(this);
}

// The money is the wallet's at once (a quick restart loses none of it); the
// coins fly from the panel's coin to the balance, which counts up as they land.
void UIFinish::Pay(int moneys) {
    if (UIEffects* effects = UIEffects::instance)
        effects->TextCounter(moneysText, 1, moneys, 0.5f, "", "+");
    if (UserData::instance) UserData::instance->AddMoneys(moneys, MoneyType::MainCurrency, 0.0f);
    engine::RectTransform* from = moneysIcon ? moneysIcon->rectTransform()
                                             : (moneysText ? moneysText->rectTransform() : nullptr);
    // They bend out to the left first, clear of the counting amount beside the coin.
    if (auto* display = UIManager::GetModule<UIMoneys>())
        display->FlyMoneys(from, moneys, MoneyType::MainCurrency, 0.25f,
                           engine::Vector3(-220.0f, 120.0f, 0.0f));
}

void UIFinish::Update() {
    if (!donePending_ || (UIManager::instance && UIManager::instance->DoneHeld())) return;
    donePending_ = false;
    if (!doneButtonGroup) return;
    doneButtonGroup->SetInteractable(true);
    PopUp(doneButtonGroup->transform());
}

void UIFinish::ClickDone() {
    ClickDoneAndRestart(doneButtonGroup, beforeRestart);
}
