/*
 * Plays one round of the prize reel, from the closed box to the credited prize. Open lays out the
 * reel and draws the winner before any tap, so the animation reveals a result that is already
 * fixed. Spin arms the tap, SpinRoulete makes the reel grow in height, and ElementsMovement, run
 * from FixedUpdate, turns that growth into slots moving from bottom to top. The end of the scroll
 * leads to ShowTreasure, and GiveTreasure then credits the stored prize and closes. The flags
 * open_, spun_ and claimable_ keep a second open, tap or claim from taking effect.
 */
#include "game/meta/rewards/ui_roulette.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/user_data.h"
#include "game/meta/rewards/reward_shop.h"
#include "game/meta/rewards/reward_skins.h"
#include "game/meta/rewards/reward_stage.h"
#include "game/meta/rewards/weighted_draw.h"
#include "game/meta/screen_moves.h"
#include "game/ui/ui_keys.h"
#include "game/ui/ui_manager.h"

using engine::Ease;
using engine::Tweens;
using engine::UITweens;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr const char* kWinSlot = "Win Slot";
constexpr const char* kUnlockType = "roulette";

void SetIcon(engine::RectTransform* slot, const UISprite& icon) {
    if (!slot || slot->transform()->childCount() == 0) return;
    ApplySprite(slot->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>(), icon);
}

}  // namespace

// Replaces the prizes with the table's. The cast copies just the authored part of a treasure, so
// icon and backgroundImage are left at their defaults and have to be filled in after this call.
void UIRoulette::Configure(const PrizeTables::Roulette& table) {
    treasures.clear();
    for (const RouletteTreasure& t : table.treasures) {
        Treasure treasure;
        static_cast<RouletteTreasure&>(treasure) = t;
        treasures.push_back(treasure);
    }
    bannedTreasures = table.bannedTreasures;
    spinTime = table.spinTime;
    spinElements = static_cast<float>(table.spinElements);
}

// The skin bans are worked out afresh at each call, so a skin prize drops out once nothing is left
// to give. The indices returned point into treasures and hold while that list is unchanged.
std::vector<int> UIRoulette::DrawList() const {
    std::vector<std::string> bans = WeightedDraw::Banned(bannedTreasures);
    if (RewardShop::LockedSkins().empty()) bans.push_back("Mystery Skin");
    if (!RewardSkins::ToolSkinLeft()) bans.push_back("Gear Skin");
    return WeightedDraw::DrawList(
        treasures, bans, [](const Treasure& t) { return t.name; },
        +[](const Treasure& t) { return t.chance; });
}

// Slot positions count down from the top of the reel: with 5 slots, index 0 lies at 4.5 * 140 =
// 630 and index 4 at 0.5 * 140 = 70.
Vector2 UIRoulette::SlotPosition(int index) const {
    const int count = static_cast<int>(slots.size());
    return {0.0f, (count - index - 0.5f) * kPitch};
}

bool UIRoulette::Open() {
    if (open_ || !CanOpen()) return false;
    open_ = true;
    spun_ = claimable_ = false;
    gameObject()->SetActive(true);
    if (stage) stage->SetShown(true);
    window = RouletteWindow::LuckyBox;
    ActivateWindow();
    if (canvas) {
        canvas->SetInteractable(true);
        canvas->SetAlpha(0.0f);
        UITweens::Fade(canvas, 1.0f, 0.3f).SetUpdate(true);
    }
    if (luckyBox3D) {
        luckyBox3D->gameObject()->SetActive(true);
        luckyBox3D->SetLocalScale(Vector3::zero());
        Tweens::Scale(luckyBox3D, 1.0f, 0.6f).SetEase(Ease::OutBack).SetUpdate(true);
        Tweens::LocalRotate(luckyBox3D, Vector3(0, 360, 0), 6.0f, engine::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(Ease::Linear)
            .SetLoops(-1, engine::LoopType::Incremental)
            .SetUpdate(true);
    }
    // Initialize has to come first: it rounds spinElements up, and Spin copies the value into the
    // tap handler.
    Initialize();
    Spin(spinTime, spinElements);
    return true;
}

void UIRoulette::Initialize() {
    // The reel must bring the winning slot back to the window: a whole
    // number of turns of the slots.
    const int count = std::max(1, static_cast<int>(slots.size()));
    // With 7 slots, 30 elements become ceil(30 / 7) * 7 = 35, which is five full turns.
    spinElements = std::ceil(spinElements / count) * count;
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i]->SetAnchoredPosition(SlotPosition(static_cast<int>(i)));
        // Fresh names wipe the winning name left by an earlier round; SetRandom marks the new
        // winning slot after this loop.
        slots[i]->gameObject()->SetName("Slot " + std::to_string(i));
    }
    if (Roulette) Roulette->SetSizeDelta({Roulette->sizeDelta().x, count * kPitch});
    lastSpin = Roulette ? Roulette->sizeDelta().y : 0.0f;
    recycled = 0;
    const size_t shown = std::min(treasures.size(), slots.size());
    for (size_t i = 0; i < shown; ++i)
        SetIcon(slots[i], treasures[i].icon);
    // The first prize not yet on the reel: 10 prizes on 7 slots give 7, while 5 prizes on 7 slots
    // give 5 % 5 = 0.
    lastItem = treasures.empty() ? 0 : static_cast<int>(shown % treasures.size());
    SetRandom();
    if (treasureWin >= 0) ApplySprite(treasureIcon, treasures[treasureWin].icon);
}

// Settles both the winner and its amount for the round. ShowTreasure and GiveTreasure read the
// same two members, so the amount shown is the amount paid.
void UIRoulette::SetRandom() {
    treasuresForLoot = DrawList();
    treasureWin = WeightedDraw::Draw(treasuresForLoot);
    if (treasureWin < 0) return;
    const Treasure& t = treasures[treasureWin];
    const int lo = static_cast<int>(t.count.x), hi = static_cast<int>(t.count.y);
    treasureValue = hi > lo ? engine::Random::Range(lo, hi) : lo;
    if (slots.size() > 1) {
        SetIcon(slots[1], t.icon);
        slots[1]->gameObject()->SetName(kWinSlot);
    }
}

void UIRoulette::Spin(float time, float elements) {
    if (tapToOpen) {
        Tweens::Kill(tapToOpen->transform());
        tapToOpen->transform()->SetLocalScale(Vector3::one());
        Tweens::Scale(tapToOpen->transform(), 1.1f, 0.5f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(true);
    }
    if (tapText) tapText->SetColor({tapText->color().r, tapText->color().g, tapText->color().b, 1});
    if (!tapButton) return;
    tapButton->SetInteractable(true);
    // An earlier handler holds the time and element count of its own round, so it is removed
    // before the new one is added.
    tapButton->onClick.RemoveAllListeners();
    engine::Ref<UIRoulette> self(this);
    tapButton->onClick += [self, time, elements] {
        if (!self || self->spun_) return;
        self->spun_ = true;
        self->SpinRoulete(time, elements);
        self->tapButton->SetInteractable(false);
        if (self->tapText) UITweens::Fade(self->tapText, 0.0f, 0.5f).SetUpdate(true);
    };
}

void UIRoulette::SpinRoulete(float time, float elements) {
    engine::Haptics::Medium();
    if (flash) {
        engine::Transform* f = flash->transform();
        f->SetLocalScale(Vector3::zero());
        flash->SetColor({1, 1, 1, 1});
        Tweens::Scale(f, 8.0f, 1.0f).SetEase(Ease::OutSine).SetDelay(1.0f).SetUpdate(true);
        Tweens::LocalRotate(f, Vector3(0, 0, 25), 0.5f)
            .SetRelative()
            .SetDelay(1.0f)
            .SetUpdate(true);
    }
    engine::Ref<UIRoulette> self(this);
    // The swap from box to reel comes 0.2 seconds after the flash starts to grow, so the flash
    // covers it. The scroll starts at 0.5 seconds, so the reel is already moving when it appears.
    Tweens::DelayedCall(1.2f, [self] {
        if (!self) return;
        if (self->luckyBoxGroup) self->luckyBoxGroup->SetActive(false);
        if (self->rouleteGroup) self->rouleteGroup->SetActive(true);
        if (self->luckyBox3D) self->luckyBox3D->gameObject()->SetActive(false);
        if (self->flash) UITweens::Fade(self->flash, 0.0f, 0.5f).SetUpdate(true);
    }).SetTarget(this);
    if (luckyBox3D)
        Tweens::ShakePosition(luckyBox3D, 2.0f, Vector3(0.1f, 0.1f, 0), 15, 70.0f, false, false)
            .SetEase(Ease::InOutSine)
            .SetUpdate(true);
    if (Roulette) {
        const float width = Roulette->sizeDelta().x;
        // For 7 slots and 35 elements the height goes from 980 to 980 + 35 * 140 = 5880. The
        // completion of this tween is what calls ShowTreasure.
        const float to = Roulette->sizeDelta().y + elements * kPitch;
        auto scroll = UITweens::SizeDelta(Roulette, {width, to}, time)
                          .SetDelay(0.5f)
                          .SetUpdate(true)
                          .OnComplete([self] {
                              if (self) self->ShowTreasure();
                          });
        if (spinCurve.empty())
            scroll.SetEase(Ease::OutQuart);
        else
            scroll.SetEase(spinCurve);
        lastSpin = Roulette->sizeDelta().y;
    }
}

// At most one slot moves per call. When the reel grows faster than that, the surplus stays in the
// height and later calls work it off. The 0.01 of slack lets a pitch count when rounding leaves
// the height a hair short.
void UIRoulette::ElementsMovement() {
    if (!Roulette || slots.size() < 2 || treasures.empty()) return;
    // A whole pitch grown moves one slot: a scroll of n pitches moves n slots.
    if (Roulette->sizeDelta().y - lastSpin < kPitch - 0.01f) return;
    engine::RectTransform* last = slots.back();
    last->SetAnchoredPosition(
        {last->anchoredPosition().x, slots.front()->anchoredPosition().y + kPitch});
    // The vector stays in top-to-bottom order, so back() is the lowest slot again at the next
    // step. After a whole number of turns the winning slot is back at index 1.
    slots.pop_back();
    slots.insert(slots.begin(), last);
    if (last->gameObject()->name() != kWinSlot) {
        // The winner's picture is shown on the winning slot alone.
        int item = lastItem;
        // With 4 prizes, winner 2 and lastItem 2, the slot shows prize 3 and lastItem becomes 0. A
        // list of one prize wraps back to the winner itself.
        if (item == treasureWin) item = (item + 1) % static_cast<int>(treasures.size());
        SetIcon(last, treasures[item].icon);
        lastItem = (item + 1) % static_cast<int>(treasures.size());
    }
    lastSpin += kPitch;
    ++recycled;
    engine::Haptics::Light();
}

void UIRoulette::ShowTreasure() {
    if (treasureWin < 0) return;
    const Treasure& t = treasures[treasureWin];
    if (treasureFrame) {
        treasureFrame->gameObject()->SetActive(true);
        treasureFrame->SetAlpha(0.0f);
        UITweens::Fade(treasureFrame, 1.0f, 0.4f).SetEase(Ease::OutSine).SetUpdate(true);
    }
    if (Wheel) {
        engine::Ref<engine::CanvasGroup> wheel(Wheel);
        UITweens::Fade(Wheel, 0.0f, 0.6f).SetEase(Ease::InSine).SetUpdate(true).OnComplete([wheel] {
            if (wheel) wheel->gameObject()->SetActive(false);
        });
    }
    if (nameText) nameText->SetText(t.name);
    const bool described = !t.description.empty();
    if (descriptionText) {
        descriptionText->SetText(t.description);
        descriptionText->gameObject()->SetActive(described);
    }
    if (amountGroup) amountGroup->gameObject()->SetActive(!described);
    if (amountText) amountText->SetText(std::to_string(treasureValue));
    const char* marks[3] = {"Gold Coins", "Gems", "Keys"};
    for (int i = 0; i < 3; ++i)
        if (amountIcons[i]) amountIcons[i]->gameObject()->SetActive(t.name == marks[i]);
    ApplySprite(treasureBackground, t.backgroundImage);
    if (treasureEffect) treasureEffect->SetColor({t.raysColor.r, t.raysColor.g, t.raysColor.b, 0});
    engine::Haptics::Medium();
    ScreenMoves::GrowIn(treasureElements[0] ? treasureElements[0]->transform() : nullptr, 1.3f,
                        0.45f, 0.3f);
    ScreenMoves::GrowIn(treasureElements[1] ? treasureElements[1]->transform() : nullptr, 1.0f,
                        0.4f, 0.4f);
    ScreenMoves::GrowIn(treasureElements[2] ? treasureElements[2]->transform() : nullptr, 1.0f,
                        0.4f, 0.5f);
    ScreenMoves::GrowIn(treasureElements[3] ? treasureElements[3]->transform() : nullptr, 1.0f,
                        0.4f, 2.0f);
    engine::Ref<UIRoulette> self(this);
    // Claims open at 2.0 seconds, the same moment the claim control starts to grow; GiveTreasure
    // ignores earlier calls.
    Tweens::DelayedCall(2.0f, [self] {
        if (self) self->claimable_ = true;
    }).SetTarget(this);
    if (treasureEffect) {
        UITweens::Fade(treasureEffect, 1.0f, 0.25f).SetUpdate(true);
        ScreenMoves::TurnForever(treasureEffect->transform(), Vector3(0, 0, 180), 3.0f);
    }
}

// claimable_ is cleared before anything is paid, so a second call in the same round gives nothing.
// onDrop runs while t still refers into treasures and must leave that list alone.
void UIRoulette::GiveTreasure() {
    if (!claimable_ || treasureWin < 0) return;
    claimable_ = false;
    const Treasure& t = treasures[treasureWin];
    ++claimsTotal;
    if (onDrop) onDrop(t.name);
    Credit(t, treasureValue);
    Close();
}

// The prize is picked by its exact name; a name outside these five credits nothing.
void UIRoulette::Credit(const Treasure& t, int amount) {
    ICurrency* wallet = UserData::instance;
    if (t.name == "Gold Coins") {
        if (wallet) wallet->AddMoneys(amount, MoneyType::MainCurrency, 1.0f);
    } else if (t.name == "Gems") {
        if (wallet) wallet->AddMoneys(amount, MoneyType::SecondoryCurrency, 1.0f);
    } else if (t.name == "Keys") {
        if (UIKeys* keys = UIManager::GetModule<UIKeys>()) {
            keys->collectedKeys += amount;
            engine::PlayerPrefs::SetInt(UIKeys::kKeysKey, keys->collectedKeys);
            keys->UpdateKeys(true);
        }
    } else if (t.name == "Mystery Skin") {
        RewardShop::UnlockRandom(kUnlockType);
    } else if (t.name == "Gear Skin") {
        RewardSkins::GiveToolSkin(nullptr, kUnlockType);
    }
}

// Input is cut off at once, while the stage and the object stay until the fade ends. Without a
// canvas the same ending runs straight away.
void UIRoulette::Close() {
    open_ = false;
    engine::Ref<UIRoulette> self(this);
    auto closed = [self] {
        if (!self) return;
        if (self->stage) self->stage->SetShown(false);
        self->gameObject()->SetActive(false);
        // The callback is moved out first, so it may assign a new onClose without replacing the
        // function that is running.
        if (auto done = std::move(self->onClose)) done();
    };
    if (!canvas) return closed();
    canvas->SetInteractable(false);
    UITweens::Fade(canvas, 0.0f, 0.4f).SetUpdate(true).OnComplete(closed);
}

// Puts the parts into the rest state of window without tweens, which also undoes what an earlier
// round left, such as the faded Wheel. SpinRoulete and ShowTreasure switch parts themselves and do
// not change window.
void UIRoulette::ActivateWindow() {
    const bool box = window == RouletteWindow::Ready || window == RouletteWindow::LuckyBox;
    if (rouleteGroup) rouleteGroup->SetActive(!box);
    if (luckyBoxGroup) luckyBoxGroup->SetActive(box);
    if (Wheel) {
        Wheel->gameObject()->SetActive(window != RouletteWindow::Treasure);
        Wheel->SetAlpha(1.0f);
    }
    if (treasureFrame) {
        treasureFrame->gameObject()->SetActive(window == RouletteWindow::Treasure);
        treasureFrame->SetAlpha(window == RouletteWindow::Treasure ? 1.0f : 0.0f);
    }
    for (int i = 0; i < 4; ++i)
        if (treasureElements[i])
            treasureElements[i]->transform()->SetLocalScale(
                window == RouletteWindow::Treasure ? Vector3::one() : Vector3::zero());
    if (flash) flash->transform()->SetLocalScale(Vector3::zero());
}
