/*
 * Runs the end of a level from the approach to the win. GetPreFinishAction takes control from the
 * player, AfterCentring takes the runner off its spline, and TrampolineAnimation moves it to
 * moveToTarget whatever the finish type. The player's onFinish event then leads to OnFinish, which
 * picks the finish. Weighing and bowling call Win here, while the trampoline goes on through
 * WaitTap, Launch and LandOnBoard, handing tapState along to choose settings and zone, and leaves
 * the win to the Enemy's flight. The delayed calls between these steps hold a Ref to the finish
 * and check it before use.
 */
#include "game/gameplay/finish.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/data.h"
#include "engine/core/saturate.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "game/camera/camera_manager.h"
#include "game/camera/follow_spline.h"
#include "game/core/settings.h"
#include "game/core/user.h"
#include "game/core/user_data.h"
#include "game/core/user_input.h"
#include "game/gameplay/bounce_floor.h"
#include "game/gameplay/enemy.h"
#include "game/gameplay/finish_hooks.h"
#include "game/gameplay/progress_bar.h"
#include "game/gameplay/trampoline.h"
#include "game/gameplay/unit.h"
#include "game/ui/run_screens.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_tutorial.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;
using HC::Core::TransformFollower;

namespace {
// Falls back to built-in defaults when there are no settings, so callers get a usable reference
// without a null check.
const HC::Core::Settings& Tuning() {
    static const HC::Core::Settings defaults;
    const HC::Core::Settings* s = HC::Core::Settings::GetSettings();
    return s ? *s : defaults;
}

// A per-tap-result setting; lists shorter than the five results repeat their last entry.
float ByTap(const std::vector<float>& values, int tapState, float fallback) {
    if (values.empty()) return fallback;
    // With three values a tapState of 4 reads index 2, and a negative one reads index 0.
    return values[std::clamp(tapState, 0, static_cast<int>(values.size()) - 1)];
}

TransformFollower* CameraFollower() {
    return CameraManager::instance ? CameraManager::instance->userCamera : nullptr;
}

void Win() {
    if (HC::Core::User::instance) HC::Core::User::instance->Win();
}

// The tutorial's tap hint, where the tutorial overlay offers one.
template <typename Tutorial>
void PlayTapHint(Tutorial* tutorial) {
    // Checked at compile time, which works only inside a template: where Tutorial has no such
    // method the call is dropped instead of failing to build.
    if constexpr (requires { tutorial->ClickAnimatation(); })
        if (tutorial) tutorial->ClickAnimatation();
}

void ReadFloat(const engine::DataNode& values, const char* key, float& field) {
    // A missing or non-number value leaves the field as it was, so the data needs to name only
    // what it changes.
    if (values[key].isNumber()) field = values[key].AsFloat(field);
}

void ReadVector(const engine::DataNode& values, const char* key, Vector3& field) {
    engine::DataNode v = values[key];
    if (v.isArray() && v.size() == 3)
        field = Vector3(v[0].AsFloat(field.x), v[1].AsFloat(field.y), v[2].AsFloat(field.z));
}
}  // namespace

void Finish::Awake() {
    InstallFinishHooks();
}

void Finish::Update() {
    if (isWeighing) {
        if (textBodyWeight) textBodyWeight->SetText(WeightText(massWeighingTxt));
    } else if (isJumped && tramplinePillow) {
        tramplinePillow->SetBlendShapeWeight(0, std::round(blendShape * 100.0f) / 100.0f);
    }
}

std::string Finish::WeightText(int kilograms) {
    return std::to_string(kilograms) + " kg";
}

int Finish::WeighedKilograms(float mass, float weightOfType) {
    // Mass 70 and a type weight of 0.75 give 77.5, shown as 77.
    return static_cast<int>(std::trunc(mass + 10.0f * weightOfType));
}

float Finish::WeightOfType(int bodyType) const {
    // The order follows BodyType's numbers, since the type is the index.
    const float weights[] = {weightVerySkinny, weightSkinny, weightNormal, weightFat,
                             weightVeryFat};
    return weights[std::clamp(bodyType, 0, 4)];
}

void Finish::GetPreFinishAction(Unit* Getunit) {
    // One subscription per finish: a second would run OnFinish twice. Without a player the flag
    // stays down, so a later call can still subscribe.
    if (!subscribed_ && HC::Core::Player::user) {
        subscribed_ = true;
        engine::Ref<Finish> self(this);
        HC::Core::Player::user->onFinish.Subscribe([self] {
            if (Finish* f = self.get()) f->OnFinish();
        });
    }
    unit = Getunit;
    if (HC::Core::User::instance && HC::Core::User::instance->userInput)
        HC::Core::User::instance->userInput->lockControl = true;
    if (unit && unit->progressBar) unit->progressBar->BarFade(0.0f);

    // Centre the runner on the track before it leaves it.
    constexpr float kCentring = 0.2f;
    if (unit && unit->followSpline) unit->followSpline->SetX(0.0f, kCentring, Ease::Linear);
    engine::Ref<Finish> self(this);
    // Waits out the centring slide, so the spline is stopped only once the runner has had time to
    // reach the middle.
    Tweens::DelayedCall(
        kCentring,
        [self] {
            if (Finish* f = self.get()) f->AfterCentring();
        },
        false)
        .SetTarget(this);
}

void Finish::AfterCentring() {
    if (HC::Core::Player* user = HC::Core::Player::user)
        if (user->followSpline) user->followSpline->StopFollow();
    if (CameraManager* rig = CameraManager::instance; rig && unit)
        rig->ChangeTarget(unit->transform(), CameraPosAnimated, CameraRotAnimated,
                          CameraAnimatedTime);
    // Has to come before TrampolineAnimation, which reads moveToTarget.
    if (finishType == FinishType::Bowling) moveToTarget = bowlingTarget();
    // The camera holds still while the runner steps onto the board.
    Tweens::DelayedCall(finalMoveSpeed * 0.6f, [] {
        TransformFollower* follower = CameraFollower();
        if (!follower) return;
        follower->ChangePositionMode(TransformFollower::PositionMode::None);
        follower->ChangeRotationMode(TransformFollower::RotationMode::None);
        follower->refEulerX = follower->refEulerY = follower->refEulerZ = 0.0f;
    }).SetTarget(this);
    TrampolineAnimation();
}

void Finish::TrampolineAnimation() {
    if (trampolineScript) trampolineScript->StartWavesAnimation();
    if (!unit || !moveToTarget) return;
    engine::Transform* runner = unit->transform();
    // As a child of the board the runner tilts and sways with it until Launch sets it free.
    if (jumpBoard) runner->SetParent(jumpBoard, true);
    const Vector3 target = moveToTarget->position();
    // The move keeps the runner's own height, and the graphic alone is shifted up or down.
    // finalMoveSpeed serves the tweens as a duration: at 2 seconds the board tilts from 1.0 to 2.0
    // and the graphic moves from 1.2 to 2.2.
    unit->FinishMove(Vector3(target.x, runner->position().y, target.z), finalMoveSpeed);
    if (unit->graphic)
        Tweens::LocalMoveY(unit->graphic, target.y, finalMoveSpeed * 0.5f)
            .SetDelay(finalMoveSpeed * 0.6f)
            .SetEase(Ease::Linear);
    if (!jumpBoard) return;
    // Copied so the callback needs no finish. The sway it starts has no end of its own; Launch
    // kills it.
    engine::Transform* board = jumpBoard;
    Tweens::LocalRotate(board, Vector3(10.0f, 0.0f, 0.0f), finalMoveSpeed * 0.5f)
        .SetRelative()
        .SetDelay(finalMoveSpeed * 0.5f)
        .SetEase(Ease::InCubic)
        .OnComplete([board] {
            Tweens::LocalRotate(board, Vector3(3.0f, 0.0f, 0.0f), 1.0f)
                .SetRelative()
                .SetEase(Tuning().shapeBounce)
                .SetLoops(-1, engine::LoopType::Yoyo);
        });
}

void Finish::OnFinish() {
    switch (finishType) {
        case FinishType::Weight:
            Weighing();
            break;
        case FinishType::Punch:
            Punch();
            break;
        case FinishType::Bowling:
            Bowling();
            break;
        case FinishType::Trampoline:
            Trampoline();
            break;
    }
}

void Finish::Weighing() {
    isWeighing = true;
    if (!unit) return;
    const float m = unit->rg ? unit->rg->mass() : 1.0f;
    const float a = WeightOfType(static_cast<int>(unit->bodyType));
    engine::Ref<Finish> self(this);
    // The result stays on show for a second before the win; isDone follows it.
    auto done = [self] {
        Tweens::DelayedCall(1.0f, [self] {
            Win();
            if (Finish* f = self.get()) f->isDone = true;
        });
    };
    // The cube moves to the type's weight, used as a local height, in the same time and easing as
    // the number below, so both stop together. Without a cube a plain delay of that length keeps
    // the win coming.
    if (scaleCube)
        Tweens::LocalMoveY(&scaleCube->transform(), a, weightTime)
            .SetEase(Ease::OutSine)
            .OnComplete(done);
    else
        Tweens::DelayedCall(weightTime, done, false);
    Tweens::Int([this] { return massWeighingTxt; }, [this](int v) { massWeighingTxt = v; },
                WeighedKilograms(m, a), weightTime)
        .SetEase(Ease::OutSine)
        .SetTarget(this);
}

void Finish::Punch() {
    if (!unit || !enemy) return;
    struct Blow {
        float force, divisor;
    };
    // Indexed by BodyType. The divisor sets the share of the force lost: force 40 with divisor 2
    // and mass 5 gives a decrement of 15, with divisor 4 it gives 5.
    const Blow blows[] = {{punchVerySkinny, 4.0f},
                          {punchSkinny, 4.0f},
                          {punchVeryNormal, 2.0f},
                          {punchFat, 2.0f},
                          {punchVeryFat, 2.0f}};
    const Blow blow = blows[std::clamp(static_cast<int>(unit->bodyType), 0, 4)];
    const float m = unit->rg ? unit->rg->mass() : 1.0f;
    // The heavier the runner, the less the figure loses at its bounce.
    enemy->GetUnit(blow.force, blow.force / blow.divisor - m);
    enemy->GetPunch();
}

void Finish::Bowling() {
    // The pins are knocked over through EnemyesLine, so nothing is left to wait for here.
    Win();
}

void Finish::Trampoline() {
    if (auto* game = UIManager::GetModule<HC::Core::UIGame>()) {
        game->Show();
        game->ShowTouchBar();
    }
    PlayTapHint(UIManager::GetModule<HC::Core::UITutorial>());
}

engine::Transform* Finish::bowlingTarget() {
    const int type = unit ? static_cast<int>(unit->bodyType) : 0;
    // No list, or an empty slot in it, keeps the target already set; a list shorter than five
    // serves the heavier types with its last entry.
    if (moveToTypeTarget.empty()) return moveToTarget;
    engine::GameObject* target =
        moveToTypeTarget[std::clamp(type, 0, static_cast<int>(moveToTypeTarget.size()) - 1)];
    return target ? &target->transform() : moveToTarget;
}

void Finish::WaitTap(int tapState) {
    // The first tap decides; later ones find isFly set and are ignored.
    if (isFly) return;
    isFly = true;
    if (unit && unit->anim) unit->anim->SetTrigger("_jump");
    engine::Ref<Finish> self(this);
    auto launch = [self, tapState] {
        if (Finish* f = self.get()) f->Launch(tapState);
    };
    if (jumpBoard)
        Tweens::LocalRotate(jumpBoard, engine::Quaternion::identity(), 0.2f)
            .SetEase(Ease::InCubic)
            .OnComplete(launch);
    else
        Tweens::DelayedCall(0.2f, launch, false).SetTarget(this);
}

void Finish::Launch(int tapState) {
    if (TransformFollower* follower = CameraFollower()) {
        follower->SetActive(false);
        follower->ChangePositionMode(TransformFollower::PositionMode::manualMode);
        follower->refEulerX = follower->refEulerY = follower->refEulerZ = 0.0f;
        follower->ChangeRotationMode(TransformFollower::RotationMode::inheritMode);
    }
    if (unit) unit->transform()->SetParent(nullptr, true);
    if (TransformFollower* follower = CameraFollower())
        follower->ContiniousAnimate(0.5f, Ease::Linear,
                                    TransformFollower::AnimateType::PositionAndRotation, nullptr,
                                    false);
    const HC::Core::Settings& s = Tuning();
    // Zero would divide by zero, so it counts as 1. A flyTime of 3 with a multiplier of 1.5 lasts
    // 2 seconds.
    const float multiply = s.multiplyFlySpeed != 0.0f ? s.multiplyFlySpeed : 1.0f;
    const float flyTime = ByTap(s.flyTime, tapState, 2.0f) / multiply;
    const float jumpPower = ByTap(s.jumpPower, tapState, 10.0f);
    const float camTime = ByTap(s.cameraAnimationTime, tapState, 1.5f);
    if (boardAnim) boardAnim->SetTrigger("_jump");
    if (moveToTarget) moveToTarget->SetPosition(moveToTarget->position() + Vector3(0, -0.3f, 0));
    if (TransformFollower* follower = CameraFollower()) follower->positionSmoothDamp = 0.001f;
    // The runner's own jump is the same for every tap: 10 high, 1 second long. The tap's values go
    // to the figure thrown in LandOnBoard, which does not follow if the runner or the jump
    // position is not set.
    if (unit && trampolineJumpPosition) {
        engine::Ref<Finish> self(this);
        Tweens::Jump(unit->transform(), trampolineJumpPosition->position(), 10.0f, 1, 1.0f)
            .SetEase(Ease::Linear)
            .SetDelay(0.01f)
            .OnComplete([self, tapState, flyTime, jumpPower, camTime] {
                if (Finish* f = self.get()) f->LandOnBoard(tapState, flyTime, jumpPower, camTime);
            });
    }
    if (jumpBoard) Tweens::Kill(jumpBoard);
}

void Finish::LandOnBoard(int tapState, float flyTime, float jumpPower, float camTime) {
    if (unit && unit->anim) unit->anim->SetBool("_onAir", false);
    // Taps beyond the list land in its last zone. With no zone GetTrampoline uses the figure's own
    // place and the money stays as it is.
    engine::Transform* zone =
        jumpPosition.empty()
            ? nullptr
            : jumpPosition[std::clamp(tapState, 0, static_cast<int>(jumpPosition.size()) - 1)];
    if (enemy) enemy->GetTrampoline(zone, moveToTarget, flyTime, jumpPower, camTime);
    BounceFloor* floor = zone ? zone->gameObject()->GetComponentInParent<BounceFloor>() : nullptr;
    // Multiplied at the throw, ahead of the win after the landing: 200 with a factor of 3 becomes
    // 600. The saturating product stops at the type's limit instead of wrapping round.
    if (floor && UserData::instance)
        UserData::instance->currentStageMoneys =
            engine::SaturatingMul(UserData::instance->currentStageMoneys, floor->moneyMultiplier);
}

void Finish::ApplyValues(const engine::DataNode& values) {
    if (!values.isObject()) return;
    ReadFloat(values, "finalMoveSpeed", finalMoveSpeed);
    ReadVector(values, "CameraPosAnimated", CameraPosAnimated);
    ReadVector(values, "CameraRotAnimated", CameraRotAnimated);
    ReadFloat(values, "CameraAnimatedTime", CameraAnimatedTime);
    ReadFloat(values, "weightTime", weightTime);
    ReadFloat(values, "weightVerySkinny", weightVerySkinny);
    ReadFloat(values, "weightSkinny", weightSkinny);
    ReadFloat(values, "weightNormal", weightNormal);
    ReadFloat(values, "weightFat", weightFat);
    ReadFloat(values, "weightVeryFat", weightVeryFat);
    ReadFloat(values, "punchVerySkinny", punchVerySkinny);
    ReadFloat(values, "punchSkinny", punchSkinny);
    ReadFloat(values, "punchVeryNormal", punchVeryNormal);
    ReadFloat(values, "punchFat", punchFat);
    ReadFloat(values, "punchVeryFat", punchVeryFat);
    engine::DataNode multipliers = values["moneyMultipliers"];
    if (!multipliers.isArray()) return;
    // Entry i belongs to zone i, the one tapState i lands in. Extra entries are ignored, and an
    // empty zone or a non-number is skipped, leaving its factor alone.
    for (size_t i = 0; i < multipliers.size() && i < jumpPosition.size(); ++i) {
        if (!jumpPosition[i] || !multipliers[i].isNumber()) continue;
        if (auto* floor = jumpPosition[i]->gameObject()->GetComponentInParent<BounceFloor>())
            floor->moneyMultiplier = multipliers[i].AsInt(floor->moneyMultiplier);
    }
}
