/*
 * Plays a draw of one locked shop skin from a turning drum of balls. RunLottery fills the drum
 * through FillBalls and uncovers it; WatchAD then leads through GiveBall, which picks the ball,
 * and ShakeLottery to GetTreasure, which bursts the drum and unlocks the skin, and Close ends the
 * show. A ball's object name is the record of its skin from filling to unlocking. open_ spans the
 * showing, drawing_ blocks a second draw, and turning_ tells FixedUpdate whether to move the drum.
 */
#include "game/meta/rewards/ui_lottery.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particles.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/time_manager.h"
#include "game/meta/rewards/reward_stage.h"
#include "game/meta/screen_moves.h"
#include "game/services/ad_manager.h"
#include "game/track/extensions.h"
#include "game/ui/run_widgets/ui_perfect_button.h"

using engine::Ease;
using engine::Tweens;
using engine::UITweens;
using engine::Vector3;
using HC::Core::TimeManager;

namespace {
// Whole degrees from -720 up to 719, about two full turns either way.
float RandomTurn() {
    return static_cast<float>(engine::Random::Range(-720, 720));
}
}  // namespace

// Both CanOpen and FillBalls build on this list, so a lottery that opens has at least one skin to
// put on a ball.
std::vector<RewardShop::Skin> UILottery::Candidates() const {
    std::vector<RewardShop::Skin> skins;
    for (RewardShop::Skin& s : RewardShop::LockedSkins())
        if (std::find(bans.begin(), bans.end(), s.name) == bans.end()) skins.push_back(s);
    return skins;
}

bool UILottery::RunLottery() {
    if (open_) return false;
    if (!CanOpen()) {
        if (auto done = std::move(onLotteryClose)) done();
        return false;
    }
    open_ = true;
    drawing_ = false;
    // Emptied so that a lottery closed without a draw does not still report the previous prize.
    lastPrize.clear();
    gameObject()->SetActive(true);
    if (stage) stage->SetShown(true);
    if (lottery) lottery->SetActive(true);
    // The intact drum is shown and the loose parts stay hidden until GetTreasure swaps the two.
    if (lotteryStatic) lotteryStatic->SetActive(true);
    if (lotteryPartsGroup) lotteryPartsGroup->SetActive(false);
    FillBalls(ballCount);
    // The cover takes the touches until FadeLottery has cleared it, 0.55 s from now (0.25 s of
    // waiting and 0.3 s of fading).
    if (foreground) foreground->SetRaycastTarget(true);
    if (fx) fx->Play();
    if (openFx) openFx->Play();
    if (buttonCanvas) {
        buttonCanvas->gameObject()->SetActive(true);
        buttonCanvas->SetInteractable(true);
        buttonCanvas->SetAlpha(1.0f);
    }
    if (adButton) adButton->PlayAnimation(true);
    ScreenMoves::SetTextButtonUsable(noThanks, false);
    if (noThanks) noThanks->SetColor({1, 1, 1, 0});
    if (prizeText) prizeText->gameObject()->SetActive(false);
    engine::Ref<UILottery> self(this);
    // The decline text appears after four seconds, unless a draw has been started by then.
    Tweens::DelayedCall(4.0f, [self] {
        if (!self || !self->noThanks || self->drawing_) return;
        ScreenMoves::SetTextButtonUsable(self->noThanks, true);
        UITweens::Fade(self->noThanks, 0.5f, 1.0f).SetUpdate(true);
    }).SetTarget(this);
    if (group) {
        group->SetInteractable(true);
        group->SetAlpha(0.0f);
        UITweens::Fade(group, 1.0f, 0.25f).SetUpdate(true);
    }
    FadeLottery(true);
    return true;
}

// Uses the smallest of three limits: with 8 balls, a count of 6 and 4 candidates, 4 balls are
// dressed and the other 4 switched off. The shuffle varies which candidates get in when there are
// more than fit, and each list entry goes on one ball at most.
void UILottery::FillBalls(int count) {
    std::vector<RewardShop::Skin> skins = Candidates();
    HC::Core::Extensions::Shuffle(skins);
    for (size_t i = 0; i < balls.size(); ++i) {
        engine::Rigidbody* ball = balls[i];
        const bool used = static_cast<int>(i) < count && i < skins.size();
        ball->gameObject()->SetActive(used);
        if (!used) continue;
        // Balls from an earlier draw are still kinematic, and the drawn one is enlarged to 2.6.
        // They must be dynamic and of normal size again to tumble.
        ball->SetIsKinematic(false);
        ball->SetVelocity(Vector3::zero());
        ball->SetAngularVelocity(Vector3::zero());
        if (i < spawnPositions.size()) ball->transform()->SetLocalPosition(spawnPositions[i]);
        ball->transform()->SetLocalScale(Vector3::one());
        // GetTreasure reads this name back and passes it to RewardShop::Unlock, so renaming a ball
        // changes what is won.
        ball->gameObject()->SetName(skins[i].name);
        if (dressBall) dressBall(*ball, skins[i]);
    }
}

void UILottery::FadeLottery(bool show) {
    engine::Ref<UILottery> self(this);
    if (show) {
        if (foreground) foreground->SetColor({1, 1, 1, 1});
        turning_ = false;
        Tweens::DelayedCall(0.25f, [self] {
            if (self) self->turning_ = true;
        }).SetTarget(this);
        if (foreground) {
            engine::Ref<engine::Image> fg(foreground);
            UITweens::Fade(foreground, 0.0f, 0.3f).SetDelay(0.25f).SetUpdate(true).OnComplete([fg] {
                if (fg) fg->SetRaycastTarget(false);
            });
        }
        return;
    }
    turning_ = false;
    if (foreground) UITweens::Fade(foreground, 1.0f, 0.25f).SetUpdate(true);
}

void UILottery::FixedUpdate() {
    if (!turning_ || !sphere) return;
    // At the default 360 degrees a second, a physics step of 0.02 s adds 7.2 degrees, or 50 steps
    // to a turn. The fmod keeps the angle below 360 so that it does not lose float precision as it
    // grows.
    drumAngle_ += turnSpeed * engine::Time::fixedDeltaTime();
    drumAngle_ = std::fmod(drumAngle_, 360.0f);
    sphere->MoveRotation(engine::Quaternion::Euler(Vector3(drumAngle_, 0, 0)));
}

void UILottery::WatchAD() {
    if (!open_ || drawing_) return;
    // Set before the video is requested, so a second tap cannot ask for another and the decline
    // text does not appear meanwhile. A failed video clears it in GiveBall.
    drawing_ = true;
    if (buttonCanvas) buttonCanvas->SetInteractable(false);
    engine::Ref<UILottery> self(this);
    ADManager::ShowRewardedAd(
        [self](bool success) {
            if (self) self->GiveBall(success);
        },
        kPlacement);
}

void UILottery::GiveBall(bool success) {
    if (!success) {
        drawing_ = false;
        Close();
        return;
    }
    if (buttonCanvas) buttonCanvas->gameObject()->SetActive(false);
    // Only active balls carry a skin from this showing; the inactive ones keep stale names and
    // must not be drawn.
    std::vector<engine::Rigidbody*> active;
    for (engine::Rigidbody* b : balls)
        if (b->gameObject()->activeSelf()) active.push_back(b);
    if (active.empty()) {
        Close();
        return;
    }
    // The upper bound is exclusive, so 6 active balls give an index from 0 to 5. The winner is
    // fixed here, before the shaking starts.
    rolledBall = active[engine::Random::Range(0, static_cast<int>(active.size()))];
    // A previous burst flung the parts away, so they return to their rest pose while still hidden.
    // partsRotations is read with the same index and needs an entry for each position used.
    for (size_t i = 0; i < lotteryParts.size() && i < partsPositions.size(); ++i) {
        lotteryParts[i]->SetLocalPosition(partsPositions[i]);
        lotteryParts[i]->SetLocalEulerAngles(partsRotations[i]);
    }
    ShakeLottery();
}

void UILottery::ShakeLottery() {
    if (lotteryGraphic)
        Tweens::ShakePosition(lotteryGraphic, 1.0f, Vector3::one() * 0.1f, 20, 90.0f, false, true)
            .SetUpdate(true);
    engine::Ref<UILottery> self(this);
    // The wait equals the 1 s shake, so the drum bursts as the shaking ends.
    Tweens::DelayedCall(1.0f, [self] {
        if (self) self->GetTreasure();
    }).SetTarget(this);
}

void UILottery::GetTreasure() {
    treasureBall = rolledBall;
    // Cleared on taking it over, so a repeated call finds no ball and cannot unlock a second time.
    rolledBall = nullptr;
    if (!treasureBall) return;
    turning_ = false;
    // Made kinematic so that the tweens alone move the ball, without gravity or collisions pulling
    // at it.
    treasureBall->SetIsKinematic(true);
    const Vector3 centre =
        lotteryPartsGroup ? lotteryPartsGroup->transform().position() : transform()->position();
    for (engine::Rigidbody* b : balls) {
        if (b == treasureBall || !b->gameObject()->activeSelf()) continue;
        b->SetIsKinematic(true);
        engine::Transform* t = b->transform();
        // The direction is normalized, so each ball flies 16 units whether it lay near the centre
        // or at the wall.
        Tweens::Move(t, t->position() + (t->position() - centre).normalized() * 16.0f, 2.0f)
            .SetEase(Ease::InSine);
        Tweens::Rotate(t, Vector3::one() * RandomTurn(), 2.0f, engine::RotateMode::FastBeyond360);
    }
    engine::Transform* drawn = treasureBall->transform();
    Tweens::Scale(drawn, 2.6f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.6f).SetUpdate(true);
    // Each loop adds another 90 degrees in one second, a full turn in four. It has no end of its
    // own; the Kill in Close stops it.
    Tweens::LocalRotate(drawn, Vector3(0, 0, 90), 1.0f, engine::RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental)
        .SetUpdate(true);
    if (lotteryStatic) lotteryStatic->SetActive(false);
    if (lotteryPartsGroup) lotteryPartsGroup->SetActive(true);
    for (engine::Transform* part : lotteryParts) {
        Vector3 d = (part->position() - centre).normalized();
        // Keeps the parts from flying off sideways: a direction of (0.8, 0.6, 0) becomes (0.2,
        // 0.6, 0), a move of 3.6 across and 10.8 up. Sideways travel never exceeds 3.6.
        d.x = std::clamp(d.x, -0.2f, 0.2f);
        Tweens::Move(part, part->position() + d * 18.0f, 2.0f).SetEase(Ease::InSine);
        Tweens::Rotate(part, Vector3::one() * RandomTurn(), 2.0f, engine::RotateMode::FastBeyond360)
            .SetEase(Ease::InSine);
    }
    // Must be read before the slow motion starts, or RestoreTime would bring back the slowed pace.
    timeScaleBefore_ = engine::Time::timeScale();
    if (SlowmotionCurve.empty())
        TimeManager::PlaySlowmotion(kSlowMotion, 2.0f, Ease::OutQuad);
    else
        TimeManager::PlaySlowmotion(kSlowMotion, 2.0f, SlowmotionCurve);
    Tweens::LocalMove(drawn, Vector3(0, 0.6f, -4.0f), 0.5f).SetUpdate(true);
    if (boomFX) boomFX->Play();
    engine::Haptics::Light();
    lastPrize = treasureBall->gameObject()->name();
    // The skin is unlocked at the burst, not when the show ends, so leaving during the animation
    // does not lose it. Only an unlock that succeeds is counted.
    if (RewardShop::Unlock(lastPrize, "random_ads")) ++drawsTotal;
    if (prizeText) {
        prizeText->SetText(lastPrize + "!");
        prizeText->gameObject()->SetActive(true);
        prizeText->transform()->SetLocalScale(Vector3::zero());
        Tweens::Scale(prizeText->transform(), 1.0f, 0.4f)
            .SetEase(Ease::OutBack)
            .SetDelay(0.8f)
            .SetUpdate(true);
    }
    engine::Ref<UILottery> self(this);
    Tweens::DelayedCall(3.5f, [self] {
        if (self) self->Close();
    }).SetTarget(this);
}

void UILottery::RestoreTime() {
    // The draw's slow motion ends with the lottery: the next screen and the
    // next level run at the pace they were left at.
    if (TimeManager::isTimeScaleChanged || engine::Time::timeScale() != timeScaleBefore_)
        TimeManager::SetTimescale(timeScaleBefore_);
}

// Ends a draw, a failed video or a refusal alike, and does nothing when already closed. Time is
// restored first, ahead of the fade.
void UILottery::Close() {
    if (!open_) return;
    open_ = false;
    RestoreTime();
    FadeLottery(false);
    if (buttonCanvas) buttonCanvas->SetInteractable(false);
    if (fx) fx->Stop(true);
    engine::Ref<UILottery> self(this);
    auto closed = [self] {
        if (!self) return;
        self->drawing_ = false;
        // The tweens are killed before the objects are hidden, so that none goes on moving balls
        // or parts that the next showing puts back in place.
        for (engine::Rigidbody* b : self->balls)
            Tweens::Kill(b->transform());
        for (engine::Transform* part : self->lotteryParts)
            Tweens::Kill(part);
        if (self->lottery) self->lottery->SetActive(false);
        if (self->stage) self->stage->SetShown(false);
        self->gameObject()->SetActive(false);
        if (self->adButton) self->adButton->StopAnimation(true);
        // Comes last, with the flags cleared and the stage hidden, so the handler may start
        // another lottery.
        if (auto done = std::move(self->onLotteryClose)) done();
    };
    if (!group) return closed();
    // The cover needs 0.25 s to close over the drum; the group waits that long and then fades, so
    // cleanup comes 0.8 s after Close.
    UITweens::Fade(group, 0.0f, 0.55f).SetDelay(0.25f).SetUpdate(true).OnComplete(closed);
}
