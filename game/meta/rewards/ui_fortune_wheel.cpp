/*
 * Draws a prize, turns the wheel to it, then shows and credits it. OpenWheelNotInstant waits for a
 * separate SpinWheel call and OpenWheel makes that call itself; the spin's tween ends in
 * GiveTreasure, and a timer then calls CloseTreasure, which offers a second spin or closes.
 * spinTime_ is the shared clock: while it is above zero, Update drives the haptics and the
 * pointer, and new spins are refused. spinsComplete tells the first spin from the second, and
 * CloseWheel zeroes it for the next visit.
 */
#include "game/meta/rewards/ui_fortune_wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/user_data.h"
#include "game/meta/rewards/reward_shop.h"
#include "game/meta/rewards/reward_skins.h"
#include "game/meta/rewards/weighted_draw.h"
#include "game/meta/screen_moves.h"
#include "game/services/ad_manager.h"
#include "game/ui/run_widgets/ui_perfect_button.h"

using engine::Ease;
using engine::Tweens;
using engine::UITweens;
using engine::Vector3;
using engine::Mathf::DeltaAngle;

using ScreenMoves::GrowIn;
using ScreenMoves::SetShown;

namespace {
bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}
}  // namespace

// The font size is remembered because a skin prize shrinks the text to 0.6 of it, 110 to 66 for
// example, and GiveTreasure restores it from here.
void UIFortuneWheel::Awake() {
    if (!fortuneWheelGroup) fortuneWheelGroup = canvas;
    if (treasureText) amountFontSize_ = treasureText->fontSize();
}

void UIFortuneWheel::Configure(const PrizeTables::Wheel& table) {
    treasures.clear();
    for (const WheelTreasure& t : table.treasures) {
        Treasure treasure;
        // Only the table's part is assigned. Both sprites start empty and clear() dropped the
        // earlier ones, so they have to be set after this call.
        static_cast<WheelTreasure&>(treasure) = t;
        treasures.push_back(treasure);
    }
    banned = table.banned;
    spinsCount = table.spinsCount;
    spinDuration = table.spinDuration;
}

// Built afresh on each call, so unlocking the last skin on the first spin takes that prize out of
// the second.
std::vector<int> UIFortuneWheel::DrawList() const {
    std::vector<std::string> bans = WeightedDraw::Banned(banned);
    // A prize that is shown must be given: skins only while one is left.
    if (RewardShop::LockedSkins().empty()) bans.push_back("Character");
    if (!RewardSkins::ToolSkinLeft()) bans.push_back("Board");
    return WeightedDraw::DrawList(
        treasures, bans, [](const Treasure& t) { return t.treasureName; },
        +[](const Treasure& t) { return t.chance; });
}

void UIFortuneWheel::ShowGroup() {
    open_ = true;
    gameObject()->SetActive(true);
    ScreenMoves::TurnForever(rays ? rays->transform() : nullptr, Vector3(0, 0, 180), 12.0f);
    if (fortuneWheelGroup) {
        fortuneWheelGroup->SetInteractable(true);
        fortuneWheelGroup->SetAlpha(0.0f);
        UITweens::Fade(fortuneWheelGroup, 1.0f, 0.3f).SetUpdate(true);
    }
    GrowIn(wheelText ? wheelText->transform() : nullptr, 1.0f, 0.4f, 0.1f);
    GrowIn(wheelRect ? wheelRect->transform() : nullptr, 1.0f, 0.5f, 0.35f);
    if (treasureGroup) SetShown(treasureGroup, false);
    if (noThanksButton) SetShown(noThanksButton, false);
}

bool UIFortuneWheel::OpenWheelNotInstant() {
    // Refused with nothing to draw, because SpinWheel would only close the wheel again.
    if (open_ || !CanOpen()) return false;
    ShowGroup();
    if (spinButton) SetShown(spinButton, false);
    if (freeSpinButton) {
        SetShown(freeSpinButton, true);
        freeSpinButton->transform()->SetLocalScale(Vector3::one());
        freeSpinButton->PlayAnimation(true);
    }
    return true;
}

bool UIFortuneWheel::OpenWheel() {
    if (!CanOpen()) return false;
    if (spinButton) SetShown(spinButton, true);
    if (open_) {
        SpinWheel();
        return true;
    }
    ShowGroup();
    if (freeSpinButton) SetShown(freeSpinButton, false);
    // Active but at zero size: the automatic spin comes first, and CloseTreasure brings the
    // control to full size for the second.
    if (spinButton) spinButton->transform()->SetLocalScale(Vector3::zero());
    engine::Ref<UIFortuneWheel> self(this);
    Tweens::DelayedCall(0.7f, [self] {
        if (self) self->SpinWheel();
    }).SetTarget(this);
    return true;
}

// The free, automatic and video spins all start here. The prize is settled before the wheel moves,
// and the turn only shows it.
void UIFortuneWheel::SpinWheel() {
    if (!open_ || spinning()) return;
    for (UIPerfectButton* b : {freeSpinButton, spinButton}) {
        if (!b || !b->gameObject()->activeSelf()) continue;
        b->StopAnimation(true);
        Tweens::Scale(b->transform(), 0.0f, 0.4f).SetUpdate(true);
    }
    if (noThanksButton) {
        Tweens::Kill(noThanksButton);
        if (auto* b = noThanksButton->GetComponent<engine::Button>()) b->SetInteractable(false);
        engine::Ref<engine::Text> ref(noThanksButton);
        UITweens::Fade(noThanksButton, 0.0f, 0.2f).SetUpdate(true).OnComplete([ref] {
            if (ref) ref->gameObject()->SetActive(false);
        });
    }
    const int prize = WeightedDraw::Draw(DrawList());
    if (prize < 0 || !wheel) {
        CloseWheel();
        return;
    }
    const Treasure& t = treasures[prize];
    // angle holds the two ends of the prize's sector, so the stopping point varies but stays on
    // the prize.
    const float a = engine::Random::Range(t.angle.x, t.angle.y);
    lastPrize = prize;
    lastAngle = a;
    ++spinsComplete;
    ++spinsTotal;
    engine::Ref<UIFortuneWheel> self(this);
    // Whole turns do not change where it stops: 5 turns and an angle of 30 give 1830, which is 30
    // again. FastBeyond360 keeps those turns in the motion.
    auto spin = Tweens::LocalRotate(wheel->transform(), Vector3(0, 0, spinsCount * 360.0f + a),
                                    spinDuration, engine::RotateMode::FastBeyond360)
                    .SetUpdate(true)
                    .OnComplete([self, prize] {
                        if (self) self->GiveTreasure(prize);
                    });
    if (spinWheelCurve.empty())
        spin.SetEase(Ease::OutQuart);
    else
        spin.SetEase(spinWheelCurve);
    spinTime_ = spinDuration;
    // Seeded with the resting angle, so the first frame does not measure a turn from old readings.
    hapticLast_ = lastZ_ = wheel->transform()->localEulerAngles().z;
    arrowCurrent_ = arrowTarget_ = rotationDamp = 0.0f;
}

void UIFortuneWheel::SpinForVideo() {
    // The video pays for the spin after the first, so one must already be counted, and only one
    // request runs at a time.
    if (!open_ || spinning() || videoPending_ || spinsComplete == 0) return;
    videoPending_ = true;
    engine::Ref<UIFortuneWheel> self(this);
    ADManager::ShowRewardedAd(
        [self](bool success) {
            if (!self) return;
            self->videoPending_ = false;
            // SpinWheel tests open_ again, so a video that ends after the wheel has closed turns
            // nothing.
            if (success) self->SpinWheel();
        },
        kPlacement);
}

void UIFortuneWheel::Update() {
    if (spinTime_ <= 0.0f || !wheel) return;
    const float dt = engine::Time::unscaledDeltaTime();
    // Read once, so both steps see the same angle. The time is taken off last, so the frame that
    // uses it up is still stepped.
    const float z = wheel->transform()->localEulerAngles().z;
    StepHaptics(dt, z);
    StepArrow(dt, z);
    spinTime_ -= dt;
}

// Ticks when the angle is more than 70 degrees from the last tick: after one at 10, the next comes
// once it reads above 80.
void UIFortuneWheel::StepHaptics(float, float z) {
    // Euler angles read back within 0..360, so passing 0 ticks as well.
    if (std::fabs(hapticLast_ - z) > 70.0f) {
        engine::Haptics::Light();
        hapticLast_ = z;
    }
}

// turned is the short way round, so going from 350 to 10 counts as +20. A frame that turned more
// than half a circle would read as the opposite direction.
void UIFortuneWheel::StepArrow(float dt, float z) {
    const float turned = DeltaAngle(lastZ_, z);
    for (float peg : arrowTargets) {
        // The peg's angle from the pointer (at the top), before and after this frame.
        const float before = peg + lastZ_;
        // Left unwrapped, so crossing the pointer shows as a change of whole circles: peg 20, with
        // the wheel going from 335 to 347, moves from 355 to 367, and the floors are 0 and 1. This
        // catches fast pegs that jump past kPegReach.
        const float after = before + turned;
        if (std::floor(before / 360.0f) == std::floor(after / 360.0f) &&
            std::fabs(DeltaAngle(0.0f, after)) > kPegReach)
            continue;
        // The pointer leans opposite to the turn. Close kicks add up to 40 degrees at most, and
        // the clamp drops a lean left from the other direction.
        if (turned > 0.0f) arrowTarget_ = std::clamp(arrowTarget_ - 20.0f, -40.0f, 0.0f);
        if (turned < 0.0f) arrowTarget_ = std::clamp(arrowTarget_ + 20.0f, 0.0f, 40.0f);
    }
    lastZ_ = z;
    // SmoothDamp divides by the time step, so a zero-length frame is passed over. rotationDamp
    // carries its velocity between frames.
    if (dt > 0.0f)
        arrowCurrent_ =
            engine::Mathf::SmoothDamp(arrowCurrent_, arrowTarget_, rotationDamp, 0.1f, dt);
    if (arrow) arrow->transform()->SetLocalEulerAngles(Vector3(0, 0, arrowCurrent_));
    if (arrowTarget_ > 0.0f) arrowTarget_ -= 90.0f * dt;
    if (arrowTarget_ < 0.0f) arrowTarget_ += 90.0f * dt;
}

void UIFortuneWheel::GiveTreasure(int prize) {
    // Ends the haptics and pointer steps even if the tween finishes before Update's own count runs
    // out.
    spinTime_ = 0.0f;
    if (prize < 0 || prize >= static_cast<int>(treasures.size())) return;
    const Treasure& t = treasures[prize];
    if (treasureIcon) treasureIcon->transform()->SetLocalScale(Vector3::one());
    if (treasureGroup) {
        SetShown(treasureGroup, true);
        treasureGroup->SetAlpha(0.0f);
        UITweens::Fade(treasureGroup, 1.0f, 0.2f).SetUpdate(true);
    }
    ApplySprite(treasureIcon, t.icon);
    ApplySprite(treasureBackground, t.treasureBackground);
    engine::Haptics::Medium();
    GrowIn(treasureRect ? treasureRect->transform() : nullptr, 1.6f, 0.5f, 0.0f);
    GrowIn(treasureInfo ? treasureInfo->transform() : nullptr, 1.0f, 0.5f, 0.2f);
    ScreenMoves::TurnForever(treasureRays ? treasureRays->transform() : nullptr, Vector3(0, 0, 180),
                             3.0f);
    float extra = 0.0f;
    if (treasureText) {
        treasureText->SetFontSize(amountFontSize_);
        if (Contains(t.treasureName, "Gold")) {
            // The trailing blanks are also a signal: PlaceAmountMark takes them to mean that a
            // mark follows.
            treasureText->SetText(std::to_string(t.count) + "     ");
            SetShown(treasureMoneyIcon, true);
            extra = 1.0f;
        } else if (Contains(t.treasureName, "Ruby")) {
            treasureText->SetText(std::to_string(t.count) + "     ");
            SetShown(treasureGemIcon, true);
            extra = 1.0f;
        }
        if (t.treasureName == "Character" || t.treasureName == "Board") {
            if (treasureIcon) treasureIcon->transform()->SetLocalScale(Vector3::one() * 1.5f);
            treasureText->SetFontSize(amountFontSize_ * 0.6f);
            treasureText->SetText(t.treasureName == "Character" ? "NEW CHARACTER UNLOCKED"
                                                                : "NEW BOARD UNLOCKED");
            extra = 0.0f;
        }
    }
    PlaceAmountMark();
    // Credited as the panel appears, so the reward does not wait for the closing timer.
    CreditTreasure(t);
    engine::Ref<UIFortuneWheel> self(this);
    Tweens::DelayedCall(3.5f + extra, [self] {
        if (self) self->CloseTreasure();
    }).SetTarget(this);
}

// Measures the text without its trailing blanks, then puts them back. An amount at size 110 allows
// 132 for the mark, so the text moves to x -66; if the digits measure 200, the icons go to 100 +
// 66 = 166. Text without trailing blanks, such as a skin message, stays at 0.
void UIFortuneWheel::PlaceAmountMark() {
    if (!treasureText) return;
    // [amount][mark], centred together: the mark follows the digits.
    const std::string text = treasureText->text();
    const size_t end = text.find_last_not_of(' ');
    const bool marked = end != std::string::npos && end + 1 < text.size();
    treasureText->SetText(text.substr(0, end == std::string::npos ? 0 : end + 1));
    const float digits = treasureText->preferredWidth();
    treasureText->SetText(text);
    const float mark = marked ? treasureText->fontSize() * 1.2f : 0.0f;
    treasureText->rectTransform()->SetAnchoredPosition({-mark * 0.5f, 0});
    for (engine::Image* icon : {treasureMoneyIcon, treasureGemIcon})
        if (icon) icon->rectTransform()->SetAnchoredPosition({digits * 0.5f + mark * 0.5f, 0});
}

// Tests the names the same way as the panel in GiveTreasure. Change both together, or the panel
// shows one prize and the player gets another.
void UIFortuneWheel::CreditTreasure(const Treasure& t) {
    ICurrency* wallet = UserData::instance;
    if (Contains(t.treasureName, "Gold")) {
        if (wallet) wallet->AddMoneys(t.count, MoneyType::MainCurrency, 1.0f);
    } else if (Contains(t.treasureName, "Ruby")) {
        if (wallet) wallet->AddMoneys(t.count, MoneyType::SecondoryCurrency, 1.0f);
    } else if (t.treasureName == "Character") {
        RewardShop::UnlockRandom(kPlacement);
    } else if (t.treasureName == "Board") {
        RewardSkins::GiveToolSkin(nullptr, kPlacement);
    }
}

void UIFortuneWheel::CloseTreasure() {
    if (treasureGroup) {
        engine::Ref<engine::CanvasGroup> ref(treasureGroup);
        UITweens::Fade(treasureGroup, 0.0f, 0.2f).SetUpdate(true).OnComplete([ref] {
            if (ref) ref->gameObject()->SetActive(false);
        });
    }
    if (treasureRays) Tweens::Kill(treasureRays->transform());
    SetShown(treasureMoneyIcon, false);
    SetShown(treasureGemIcon, false);
    // The count rose when the spin started, so 1 means the first spin has just been shown and 2
    // the second.
    if (spinsComplete > 1) {
        CloseWheel();
        return;
    }
    if (spinButton) {
        // Shown again at its full size: the first spin shrank it away.
        SetShown(spinButton, true);
        // A shrink from SpinWheel that is still running would take the size away again.
        Tweens::Kill(spinButton->transform());
        spinButton->transform()->SetLocalScale(Vector3::one());
        spinButton->PlayAnimation(true);
    }
    if (noThanksButton) {
        SetShown(noThanksButton, true);
        engine::Color c = noThanksButton->color();
        noThanksButton->SetColor({c.r, c.g, c.b, 0.0f});
        UITweens::Fade(noThanksButton, 1.0f, 0.3f).SetDelay(2.0f).SetUpdate(true);
        engine::Ref<engine::Text> ref(noThanksButton);
        // SpinWheel switched this button off; it stays off for the 2 s in which the text is still
        // invisible.
        Tweens::DelayedCall(2.0f, [ref] {
            if (!ref) return;
            if (auto* b = ref->GetComponent<engine::Button>()) b->SetInteractable(true);
        }).SetTarget(this);
    }
}

void UIFortuneWheel::CloseWheel() {
    if (!open_) return;
    // Cleared first, so a repeated close returns at the guard and a pending 0.7 s start finds
    // SpinWheel refusing.
    open_ = false;
    spinTime_ = 0.0f;
    if (rays) Tweens::Kill(rays->transform());
    SetShown(freeSpinButton, false);
    SetShown(spinButton, false);
    spinsComplete = 0;
    engine::Ref<UIFortuneWheel> self(this);
    auto closed = [self] {
        if (!self) return;
        self->gameObject()->SetActive(false);
        // Moved out before the call, so the handler may set onClose again.
        if (auto done = std::move(self->onClose)) done();
    };
    if (fortuneWheelGroup) {
        fortuneWheelGroup->SetInteractable(false);
        UITweens::Fade(fortuneWheelGroup, 0.0f, 0.5f).SetUpdate(true).OnComplete(closed);
    } else {
        closed();
    }
}
