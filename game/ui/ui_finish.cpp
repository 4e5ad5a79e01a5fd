#include "game/ui/ui_finish.h"

#include <string>

#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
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
}  // namespace

void ClickDoneAndRestart(engine::CanvasGroup* doneButtonGroup,
                         const std::function<void(std::function<void()> restart)>& beforeRestart) {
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
    WinSequence(UserData::instance ? UserData::instance->currentStageMoneys : 0);
}

void UIFinish::WinSequence(int moneys) {
    engine::Sequence sequence = Tweens::Sequence();
    if (moneysGroup) {
        moneysGroup->transform()->SetLocalScale(Vector3::zero());
        sequence.Insert(0.4f, PopUp(moneysGroup->transform()));
    }
    engine::Ref<UIFinish> self(this);
    sequence.InsertCallback(0.7f, [self, moneys] {
        UIFinish* finish = self.get();
        if (!finish) return;
        if (UIEffects* effects = UIEffects::instance) {
            effects->TextCounter(finish->moneysText, 1, moneys, 0.5f, "", "+");
            UIMoneys* display = UIManager::GetModule<UIMoneys>();
            UIMoneyType* row = display ? display->Row(MoneyType::MainCurrency) : nullptr;
            if (row && row->icon && finish->moneysText)
                effects->FlyCoins(finish->moneysText->rectTransform(), row->icon->rectTransform(),
                                  moneys, 1.0f, row->sprite, 0.1f);
        }
        if (UserData::instance)
            UserData::instance->AddMoneys(moneys, MoneyType::MainCurrency, 0.5f);
    });
    if (doneButtonGroup) {
        doneButtonGroup->transform()->SetLocalScale(Vector3::zero());
        sequence.Insert(1.0f, PopUp(doneButtonGroup->transform()));
    }
    // After two wins of this launch the player is asked for a rating.
    sequence.InsertCallback(1.6f, [] {
        if (auto* rate = UIManager::GetModule<UIRateUs>()) rate->Show();
    });
    sequence.SetTarget(this);
}

void UIFinish::ClickDone() {
    ClickDoneAndRestart(doneButtonGroup, beforeRestart);
}
