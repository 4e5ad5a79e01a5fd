/*
 * Drives the runner along the track's splines and turns input, contacts and section changes into
 * movement modes, weight changes, death or the finish. Initialize hooks these handlers to the
 * game's events; after that Control steers, SplineChanged switches between running, tube and rail,
 * and GetCollision sorts what was touched. Weight flows from currentCalories through ChangeWeight
 * to level, scale, blend shapes and mass. The flags isJumped, isBalancing, isRailing, isFinished
 * and isDead decide which of these may act, and most visible changes are tweens on graphic or on
 * the runner itself.
 */
#include "game/gameplay/unit.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/random.h"
#include "engine/core/saturate.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/services/haptics.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_controller.h"
#include "engine/tween/tweens.h"
#include "game/camera/camera_manager.h"
#include "game/camera/follow_spline.h"
#include "game/core/settings.h"
#include "game/core/stage.h"
#include "game/core/user.h"
#include "game/core/user_data.h"
#include "game/core/user_input.h"
#include "game/effects/ragdoll_low.h"
#include "game/gameplay/food.h"
#include "game/gameplay/game_layers.h"
#include "game/gameplay/obstacle.h"
#include "game/gameplay/progress_bar.h"
#include "game/gameplay/runner_hooks.h"
#include "game/track/curve_track_manager.h"
#include "game/track/extensions.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_manager.h"

using engine::Ease;
using engine::Quaternion;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;
using HC::Core::Settings;
using HC::Core::User;

namespace {
// Null when there are no settings, so callers test the result and fall back to a default.
Settings* Tuning() {
    return Settings::GetSettings();
}
HC::Core::TransformFollower* UserCamera() {
    return CameraManager::instance ? CameraManager::instance->userCamera : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- set-up

void Unit::Initialize(bool isPlayer) {
    // The order matters for the player: SetUnitSettings needs the weight levels read by
    // GetFromSettings and the spline chosen by PlaceOnTrack. Event handlers hold a Ref instead of
    // this, so an event raised after the runner is gone finds null and does nothing.
    engine::Ref<Unit> self(this);
    if (isPlayer) {
        user = this;
        GetFromSettings();
        PlaceOnTrack();
        SetCameraSettings();
        SetStartAction();
        SetUnitSettings(BodyType::VerySkinny);
    } else {
        isBot = true;
        if (AIBehaviour) AIBehaviour->InitializeAI();
    }
    if (User* hub = User::instance)
        hub->onGameRunned += [self] {
            if (Unit* u = self.get())
                if (u->followSpline) u->followSpline->ActivateFollow();
        };
}

void Unit::PlaceOnTrack() {
    if (!followSpline || !followSpline->splineController) return;
    engine::SplineController* c = followSpline->splineController;
    CurveTrackManager* track = CurveTrackManager::instance;
    // A controller that already has a spline keeps its place.
    if (c->spline() || !track || track->curveData.empty()) return;
    engine::Spline* first = track->curveData.front().curveSpline;
    if (!first) return;
    // The level puts the runner on its first section; find how far along.
    Vector3 at = transform()->position();
    float best = 0.0f, bestDistance = INFINITY;
    // Samples the section every 0.05 units and keeps the nearest point, the earlier one on a tie.
    // The result is exact only to that step; a section 10 units long takes about 200 samples.
    for (float d = 0.0f; d <= first->length(); d += 0.05f) {
        float gap = Vector3::Distance(first->GetPointAtDistanceWorld(d), at);
        if (gap < bestDistance) bestDistance = gap, best = d;
    }
    c->SetSpline(first, best);
    c->Place();
}

void Unit::SetCameraSettings() {
    if (HC::Core::TransformFollower* camera = UserCamera())
        camera->SetTarget(transform(),
                          HC::Core::TransformFollower::InitialUpdateType::UpdateInstantly);
}

void Unit::SetStartAction() {
    // Each call adds handlers to the events, so it belongs to set-up only; a second call would
    // make every drag, finish or death act twice.
    engine::Ref<Unit> self(this);
    User* hub = User::instance;
    if (hub)
        hub->onGameRunned += [self] {
            if (Unit* u = self.get()) u->Trigger("_run");
        };
    if (hub && hub->userInput)
        hub->userInput->onDrag += [self](bool turning, Vector2 pos) {
            if (Unit* u = self.get()) u->Control(turning, pos);
        };
    if (HC::Core::Stage* stage = HC::Core::Stage::actualStage)
        stage->onFinish += [self] {
            if (Unit* u = self.get()) u->PreFinish();
        };
    onDead += [self] {
        if (Unit* u = self.get()) u->Fall();
    };
    // The runner gets up while the screen is black around the revive. The
    // black fade runs in game time, which stands still while the rewarded
    // video is still on screen, so this waits in game time too.
    if (hub)
        hub->onRevive += [self] {
            engine::DelayedCalls::Add(
                kGetUpAfterRevive,
                [self] {
                    if (Unit* u = self.get()) u->ReviveOnTrack();
                },
                false);
        };
    if (followSpline)
        followSpline->OnEndSpline += [self](const engine::SplineMoveEvent& record) {
            if (Unit* u = self.get()) u->SplineChanged(record);
        };
}

void Unit::Update() {
    // The lean is tested every frame only while balancing. Running on after a revive is held back
    // until the game reports that it is running.
    if (isBalancing) TubeCheck();
    if (waitingToRunOn_ && User::instance && User::instance->gameIsRunning()) RunOnAfterRevive();
}

void Unit::SetRunSpeed(float speed, float time) {
    // A fallen runner stays where it fell: a jump ending or a section change
    // afterwards must not carry the body on (past the finish line, even).
    if (isDead || !followSpline) return;
    followSpline->SetSpeed(speed, time);
}

void Unit::FixedUpdate() {
    // The body is moved in the physics step, because Movement works through the rigid body.
    if (movementState == MovementState::running) Movement(moveDirection);
}

void Unit::OnTriggerEnter(engine::Collider& other) {
    // Triggers and solid contacts end in the same handler, so an item reacts alike whichever kind
    // of collider it has.
    GetCollision(other.gameObject());
}

void Unit::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider) GetCollision(collision.collider->gameObject());
}

// ---------------------------------------------------------------- steering

void Unit::Control(bool turning, Vector2 pos) {
    _isHold = turning;
    // While balancing a drag tilts the model and nothing else; returning here keeps MoveX from
    // pulling the runner off the middle of the tube.
    if (isBalancing) {
        GraphicRotation(pos, turning);
        return;
    }
    if (pos.x != 0.0f) {
        const Settings* s = Tuning();
        if (followSpline) followSpline->MoveX(pos.x * (s ? s->horizontalSens : 1.0f));
        GraphicRotation(pos, turning);
        return;
    }
    // With no sideways drag the model eases back to straight. While the finger is still down it
    // does so twice: a yaw of 30 goes to 27 and then to 24.3, against 27 with the finger up.
    GraphicRotation(pos, false);
    if (turning) GraphicRotation(pos, false);
}

void Unit::GraphicRotation(Vector2 pos, bool turning) {
    // In these states the model's rotation belongs to the finish, the fall or the jump, and
    // steering would fight their tweens.
    if (isFinished || isDead || isJumped || !graphic) return;
    if (isBalancing) {
        balanceRotation += pos.x;
        if (pos.x != 0.0f && turning) {
            const Settings* s = Tuning();
            float step = s ? s->inputRotateSpeed : 0.0f;
            // The tilt step has a fixed size whatever the length of the drag; only the sign of
            // pos.x counts. A drag to the right turns z down.
            graphic->Rotate(Vector3(0.0f, 0.0f, pos.x > 0.0f ? -step : step));
        }
        return;
    }
    Vector3 euler = graphic->localEulerAngles();
    float y = euler.y;
    float target = 0.0f;
    if (turning) {
        // Yaw is read as 0 to 360, so a left turn shows as a value near 360 and its limit is
        // tested as 360 - rotationLimit. With a limit of 30 and yaw 0, pos.x 0.02 gives target 20
        // and a new yaw of 2; pos.x -0.01 gives -10, which is below 330, so the target becomes -30
        // and the yaw -3.
        target = y + pos.x * 1000.0f;
        if (pos.x > 0.0f && target >= rotationLimit) target = rotationLimit;
        if (pos.x < 0.0f && target <= 360.0f - rotationLimit) target = -rotationLimit;
    }
    // LerpAngle takes the short way round, so passing from 357 to a target of 30 goes up through 0
    // and not back through 180.
    y = engine::Mathf::LerpAngle(y, target, 0.1f);
    graphic->SetLocalEulerAngles(Vector3(0.0f, y, euler.z));
}

// ---------------------------------------------------------------- movement modes

void Unit::Jump(float jumpHeight, float jumpTime) {
    // A second ramp or spring met in the air is ignored, so two height tweens never write
    // jumpOffset together. The flag is dropped when the height tween completes.
    if (isJumped) return;
    isJumped = true;
    FatRunBlend(true, 0.0f);
    BarFade(0.0f);
    Trigger("_jump");
    SetAnimBool("_onAir", true);
    const Settings* s = Tuning();
    if (s) SetRunSpeed(s->jumpSpeed, 0.15f);
    // Running turns of the model are stopped first, or they would pull against the tilt below.
    if (graphic) Tweens::Kill(graphic);

    if (CameraManager* cameras = CameraManager::instance; cameras && UserCamera()) {
        // The camera rises by 1.6 during the jump and sinks by the same amount afterwards in a
        // shorter time: for a jump of 1 second the way down takes 0.4 seconds.
        cameras->CameraAnimatedPosition(UserCamera()->positionOffset + Vector3(0.0f, 1.6f, 0.0f),
                                        jumpTime);
        engine::DelayedCalls::Add(
            jumpTime,
            [jumpTime] {
                // The offset is read again now: the camera may have moved on.
                if (CameraManager* c = CameraManager::instance; c && UserCamera())
                    c->CameraAnimatedPosition(
                        UserCamera()->positionOffset + Vector3(0.0f, -1.6f, 0.0f), jumpTime / 2.5f);
            },
            true, lifeToken());
    }

    engine::AnimationCurve bounce = s ? s->jumpBounce : engine::AnimationCurve();
    // A curve without keys is not used as an ease; the tweens then keep their default one.
    bool hasCurve = bounce.length() > 0;
    if (graphic) {
        auto tilt = Tweens::LocalRotate(graphic, Vector3(25.0f, 0.0f, 0.0f), jumpTime);
        if (hasCurve) tilt.SetEase(bounce);
    }
    // The ease curve shapes the path to jumpHeight and must come back to 0 for the runner to land
    // at its old height, since completion clears the flags but not jumpOffset.
    auto height = Tweens::Float([this] { return jumpOffset; }, [this](float v) { jumpOffset = v; },
                                jumpHeight, jumpTime)
                      .SetTarget(this)
                      .OnUpdate([this] {
                          if (!followSpline) return;
                          // Only y is replaced. x is read afresh on each update, so sideways
                          // steering during the jump is kept.
                          Vector3 o = followSpline->offsetPosition;
                          followSpline->offsetPosition = Vector3(o.x, jumpOffset, o.z);
                      })
                      .OnComplete([this] {
                          isJumped = false;
                          FatRunBlend(false, 0.0f);
                          BarFade(1.0f);
                          Trigger("_jumpEnd");
                          SetAnimBool("_onAir", false);
                          SetRunSpeed(SettingsSpeed(), 0.15f);
                      });
    if (hasCurve) height.SetEase(bounce);
}

void Unit::KillTween(engine::Transform* killObject) {
    if (killObject) Tweens::Kill(killObject);
}

void Unit::RailMode(bool enable) {
    // There is no test for a repeated call here; SplineChanged checks isRailing before it
    // switches. Control stays locked for the whole ride, and leaving the mode has to unlock it
    // again.
    if (enable) {
        isRailing = true;
        FatRunBlend(true, 0.0f);
        LockControl(true);
        if (graphic) {
            Tweens::Kill(graphic);
            Tweens::LocalRotate(graphic, Vector3::zero(), rotationTime * 0.5f)
                .SetEase(Ease::Linear);
        }
        BarFade(0.0f);
        Trigger("_roll");
    } else {
        isRailing = false;
        // The jiggle waits 0.2 seconds before it starts again, and FatRunBlend ignores the call
        // for bodies lighter than Fat.
        FatRunBlend(false, 0.2f);
        BarFade(1.0f);
        Trigger("_runFrom");
        LockControl(false);
    }
}

void Unit::TubeMode(bool enable) {
    const Settings* s = Tuning();
    if (enable) {
        // A repeated call would restart the tween to a new random lean and undo the player's
        // balancing so far.
        if (isBalancing) return;
        isBalancing = true;
        SetRunSpeed(s ? s->tubeModeMoveSpeed : 0.0f, 0.15f);
        if (followSpline) followSpline->SetX(0.0f, 0.4f, Ease::Linear);
        if (graphic) {
            Tweens::Kill(graphic);
            // The ride begins with a small random lean of at most 5 degrees to either side, from
            // which TubeCheck then builds up the drift.
            float k = static_cast<float>(engine::Random::Range(-5, 5));
            Tweens::LocalRotate(graphic, Vector3(0.0f, 0.0f, k), rotationTime)
                .SetEase(Ease::Linear);
        }
        BarFade(0.0f);
        Trigger("_balance");
    } else {
        isBalancing = false;
        SetRunSpeed(SettingsSpeed(), 0.15f);
        if (graphic)
            Tweens::LocalRotate(graphic, Vector3::zero(), rotationTime).SetEase(Ease::Linear);
        BarFade(1.0f);
        Trigger("_run");
    }
}

void Unit::TubeCheck() {
    if (!graphic) return;
    // This is the angle from the lean back to upright, so its sign is opposite to the lean: z of
    // 20 gives -20, and z of 340 gives 20.
    float s = engine::Mathf::DeltaAngle(graphic->localEulerAngles().z, 0.0f);
    // With a limit of 30, a z of 31 gives -31 and the runner is thrown to its left. Later frames
    // may call Dead again, which returns at once for a dead runner.
    if (std::fabs(s) > balanceRotationLimit) {
        Vector3 r = graphic->right();
        Dead((s < 0.0f ? -r : r) * 3.0f);
    }
    const Settings* tuning = Tuning();
    float drift = tuning ? tuning->idleRotateSpeed : 0.0f;
    // The drift adds to the lean instead of righting it: z of 20 gives s of -20 and z grows. The
    // player has to drag against it, and an exactly upright model starts to tip as well.
    graphic->Rotate(Vector3(0.0f, 0.0f, s < 0.0f ? drift : -drift));
}

void Unit::Fall() {
    // Runs from onDead, which Dead raises once, so the failure below is reported once for each
    // death.
    isFalled = true;
    FatRunBlend(true, 0.0f);
    if (rg) rg->SetVelocity(Vector3::zero());
    BarFade(0.0f);
    // Without a ragdoll to throw, the body itself must not run on along the track.
    if (!ragdoll && followSpline) followSpline->SetSpeed(0.0f, 0.25f);
    // The fall is left on view for a second before the run counts as failed.
    engine::DelayedCalls::Add(
        1.0f,
        [] {
            if (User::instance) User::instance->Fail();
        },
        true, lifeToken());
}

void Unit::SplineChanged(const engine::SplineMoveEvent& record) {
    // Counted before the test for an unchanged spline, so the finished distance enters the
    // progress even when the same spline comes round again.
    passedWay += record.distance;
    if (record.spline == currentSpline) return;
    currentSpline = record.spline;
    const CurveData* entry =
        CurveTrackManager::instance ? CurveTrackManager::instance->Find(record.spline) : nullptr;
    if (!entry || !followSpline || !followSpline->splineController) return;
    engine::SplineController* c = followSpline->splineController;
    CurveType type = entry->curveType;

    // Entering a hole raises the damping to 0.05 within 0.4 seconds; the next default section
    // takes it back to 0 more slowly, and only if it was raised.
    if (type == CurveType::Hole)
        Tweens::Virtual(0.0f, 0.05f, 0.4f, [c](float v) { c->directionDamping = v; })
            .SetEase(Ease::Linear)
            .SetTarget(this);
    else if (type == CurveType::Default && c->directionDamping != 0.0f)
        Tweens::Virtual(0.05f, 0.0f, 1.0f, [c](float v) { c->directionDamping = v; })
            .SetEase(Ease::Linear)
            .SetTarget(this);

    Vector3 forward = transform()->forward();
    // The runner has to enter a section near its middle. With a rangeHitBox of 1 an offset of 0.8
    // passes, while 1 or 1.2 kills, and this holds for default sections too.
    if (std::fabs(c->offset) < entry->rangeHitBox) {
        if (type != CurveType::Default) {
            // A runner in the air passes over the section: it is not centred, changes no mode and
            // escapes the hole test at the end.
            if (isJumped) return;
            followSpline->SetX(0.0f, 0.4f);
        }
    } else {
        Dead(forward * 3.0f);
    }

    // The flags are tested here because the mode stays on across several sections of the same type
    // and must be switched only at its ends.
    if (type == CurveType::Default && isBalancing) TubeMode(false);
    if (type == CurveType::Rails && !isBalancing) TubeMode(true);

    if (type == CurveType::Default && isRailing) RailMode(false);
    if (type == CurveType::DoubleRails && !isRailing) {
        // The threshold is the lower calorie bound of the Fat level; a lighter runner is thrown
        // forward instead of riding. If no such level is found the threshold stays 0, and as
        // calories are never below 0 everyone may ride.
        float m = 0.0f;
        if (const Settings* s = Tuning())
            for (const WeightLevel& level : s->weightLevels)
                if (level.bodyType == BodyType::Fat) {
                    m = level.caloriesRange.x;
                    break;
                }
        if (currentCalories < m)
            Dead(forward * 6.0f);
        else
            RailMode(true);
    }

    if (type == CurveType::Hole && !isJumped) Dead(forward * 6.0f);
}

// ---------------------------------------------------------------- contacts

void Unit::GetCollision(engine::GameObject* item) {
    if (!item) return;
    // An interactable on the object or its parents acts first, and the layer is handled as well,
    // so one touch can do both. The user is passed, not this unit.
    if (auto* interactable = item->GetComponentInParent<HC::Core::IInteractable>())
        interactable->Interact(user);
    switch (item->layer()) {
        case GameLayers::Obstacle:
            if (auto* obstacle = item->GetComponent<Obstacle>()) GetObstacle(obstacle);
            break;
        case GameLayers::Trainer:
            if (RunnerHooks::findFitnessMan)
                if (FitnessMan* trainer = RunnerHooks::findFitnessMan(*item))
                    GetFitnessMen(trainer);
            break;
        case GameLayers::Food:
            if (auto* food = item->GetComponent<Food>()) {
                if (food->eatType == Food::EatType::Money)
                    CollectMoney(food);
                else
                    GetFat(food);
            }
            break;
        default:
            break;
    }
}

void Unit::GetObstacle(Obstacle* obstacle) {
    if (obstacle) obstacle->Collision(this, currentCalories);
}

void Unit::CollectMoney(Food* money) {
    if (!money) return;
    // The item is told of the touch first. What it is worth comes from the settings, and the sum
    // stops at the type's limit instead of wrapping round.
    money->Collision(nullptr, 0.0f);
    const Settings* s = Tuning();
    if (UserData::instance && s)
        UserData::instance->currentStageMoneys =
            engine::SaturatingAdd(UserData::instance->currentStageMoneys, s->moneyCount);
}

void Unit::GetFitnessMen(FitnessMan* fitnessMan) {
    if (!fitnessMan) return;
    // A knocked trainer's limbs can touch the runner again; meeting it twice
    // would stop a runner that has slimmed below it with no kick to end the run.
    if (RunnerHooks::fitnessManMet && RunnerHooks::fitnessManMet(*fitnessMan)) return;
    const Settings* s = Tuning();
    float strongest = s ? s->getingPunchForce : 150.0f;
    // The force grows with fatness from 150 to the value in the settings: with 350 there and
    // totalFatPercent 0.5 it is 250. It is worked out before the weight changes, so the weight at
    // the meeting counts.
    float punch = 150.0f + (strongest - 150.0f) * totalFatPercent;
    float calories =
        RunnerHooks::fitnessManCalories ? RunnerHooks::fitnessManCalories(*fitnessMan) : 0.0f;
    // A runner with fewer calories than the trainer is stopped, loses control and takes the punch.
    // With equal or more it knocks the trainer away and pays with the trainer's calories, so on a
    // tie it goes on with 0.
    if (currentCalories < calories) {
        ChangeMove(0.0f, 0.15f, true);
        if (RunnerHooks::fitnessManGetPunch)
            RunnerHooks::fitnessManGetPunch(*fitnessMan, punch, true);
        engine::Haptics::Medium();
    } else {
        if (RunnerHooks::fitnessManStop) RunnerHooks::fitnessManStop(*fitnessMan);
        HitAnimation();
        engine::Haptics::Medium();
        if (RunnerHooks::fitnessManGetPunch)
            RunnerHooks::fitnessManGetPunch(*fitnessMan, punch, false);
        ChangeWeight(-calories, true);
    }
}

void Unit::ChangeMove(float setSpeed, float time, bool lockControl) {
    SetRunSpeed(setSpeed, time);
    LockControl(lockControl);
}

void Unit::HitAnimation() {
    auto writeWeight = [this] {
        if (anim) anim->SetLayerWeight(1, layerWeight);
    };
    // The hit layer fades in within 0.05 seconds, holds until 0.2 and is gone at 0.4. Both fades
    // start from the current layerWeight, so a second hit does not make the pose jump.
    Tweens::Float([this] { return layerWeight; }, [this](float v) { layerWeight = v; }, 1.0f, 0.05f)
        .SetEase(Ease::Linear)
        .SetTarget(this)
        .OnUpdate(writeWeight);
    Trigger("_hit");
    engine::Ref<Unit> self(this);
    engine::DelayedCalls::Add(
        0.2f,
        [self] {
            Unit* u = self.get();
            if (!u) return;
            Tweens::Float([u] { return u->layerWeight; }, [u](float v) { u->layerWeight = v; },
                          0.0f, 0.2f)
                .SetEase(Ease::Linear)
                .SetTarget(u)
                .OnUpdate([u] {
                    if (u->anim) u->anim->SetLayerWeight(1, u->layerWeight);
                });
        },
        true, lifeToken());
}

// ---------------------------------------------------------------- finish

void Unit::PreFinish() {
    // From here on GraphicRotation ignores input, so a late drag cannot turn the model away from
    // the straight pose set below.
    isFinished = true;
    if (auto* game = UIManager::GetModule<HC::Core::UIGame>()) game->HideProgressBar();
    if (graphic)
        Tweens::LocalRotate(graphic, Vector3::zero(), rotationTime * 0.5f).SetEase(Ease::Linear);
    HC::Core::Stage* stage = HC::Core::Stage::actualStage;
    // Without a stage, a finish or the hook nobody takes the runner over.
    if (stage && stage->finish && RunnerHooks::preFinishAction)
        RunnerHooks::preFinishAction(*stage->finish, *this);
}

void Unit::FinishMove(Vector3 follow, float speed) {
    if (graphic) {
        Tweens::Kill(graphic);
        Tweens::LocalRotate(graphic, Vector3::zero(), rotationTime * 0.5f).SetEase(Ease::Linear);
    }
    // The value named speed is used as the tween's duration, so a larger one makes a slower move.
    // onFinish is raised only when the runner has arrived.
    Tweens::Move(transform(), follow, speed).SetEase(Ease::Linear).OnComplete([this] {
        FatRunBlend(true, 0.0f);
        Trigger("_finish");
        onFinish();
    });
}

void Unit::SphereCast() {
    // A thrown ragdoll moves apart from the model, so its first body, when there is one, gives the
    // centre.
    Vector3 centre = GetPosition();
    if (ragdollLow && !ragdollLow->rgs.empty() && ragdollLow->rgs.front())
        centre = ragdollLow->rgs.front()->position();
    // The hook is called for every collider found within 1 unit, so a line with several colliders
    // in reach is told more than once.
    for (engine::Collider* c :
         engine::Physics::OverlapSphere(centre, 1.0f, engine::Layers::GetMask({"Wall"})))
        if (RunnerHooks::explosionLine) RunnerHooks::explosionLine(*c->gameObject(), *this);
}

Vector3 Unit::GetPosition() {
    return graphic ? graphic->position() : transform()->position();
}

// ---------------------------------------------------------------- weight

void Unit::GetFromSettings() {
    const Settings* s = Tuning();
    // Without settings weightLevels stays empty, GetMaxCalories gives 0 and the runner cannot gain
    // weight.
    if (!s) return;
    weightLevels = s->weightLevels;
    shapeBounce = s->shapeBounce;
    blendShapeTime = s->blendShapeTime;
    maxScale = s->playerMaxScale;
    rotationTime = s->rotationTime;
}

void Unit::SetUnitSettings(BodyType StartbodyType) {
    currentCalories = 0.0f;
    bodyType = StartbodyType;
    // Remembering the first section keeps SplineChanged from treating it as a new one.
    if (followSpline && followSpline->splineController)
        currentSpline = followSpline->splineController->spline();
    if (progressBar) {
        if (currentLevel >= 0 && currentLevel < static_cast<int>(weightLevels.size()))
            progressBar->SetText(BodyTypeText(weightLevels[currentLevel].bodyType));
        Vector3 p = progressBar->transform()->localPosition();
        progressBar->transform()->SetLocalPosition(Vector3(p.x, 3.0f, p.z));
        progressBar->SetSliderSettings(0.0f);
    }
    if (rg) rg->SetMass(0.5f);
    // maxSpeed goes first because SetSpeed clamps to it; in the other order the first speed would
    // be cut to the old maximum.
    maxSpeed = SettingsSpeed();
    SetSpeed(SettingsSpeed());
}

void Unit::ChangeCurrentCalories(float value, bool setEqual) {
    float next = setEqual ? value : currentCalories + value;
    // Calories stay between 0 and the top of the last level: with a top of 100, 95 plus 10 gives
    // 100.
    currentCalories = engine::Mathf::Clamp(next, 0.0f, GetMaxCalories());
}

float Unit::GetMaxCalories() const {
    // The last level has to be the heaviest, as its upper bound is taken as the maximum for all of
    // them.
    return weightLevels.empty() ? 0.0f : weightLevels.back().caloriesRange.y;
}

void Unit::ChangeWeight(float calories, bool useBounce) {
    // Calories change first, since the level, the fat share and the mass are all derived from
    // them. A level's lower bound belongs to it and its upper bound to the next one, so with
    // ranges 0 to 30 and 30 to 60, exactly 30 moves up.
    ChangeCurrentCalories(calories, false);
    // With no levels this is -1, so both tests fail before the list is indexed.
    int last = static_cast<int>(weightLevels.size()) - 1;
    if (currentLevel > 0 && currentLevel <= last &&
        currentCalories < weightLevels[currentLevel].caloriesRange.x)
        ChangeWeightLevel(currentLevel - 1);
    if (currentLevel < last && currentCalories >= weightLevels[currentLevel].caloriesRange.y)
        ChangeWeightLevel(currentLevel + 1);

    // Bodies below Fat do not jiggle. For the others the loop starts only if none is held, because
    // this method may run every frame and would otherwise start a new loop each time.
    if (bodyType < BodyType::Fat)
        FatRunBlend(true, 0.0f);
    else if (!fatRunBlend)
        FatRunBlend(false, 0.0f);

    totalFatPercent = engine::Mathf::InverseLerp(0.0f, GetMaxCalories(), currentCalories);
    ScaleChanges(totalFatPercent, calories > 0.0f, false, blendShapeTime);
    // Only a gain bounces; a loss goes straight to its new shape even when the caller asks for a
    // bounce.
    GraphicsChange(totalFatPercent, useBounce && calories > 0.0f, blendShapeTime);
    SetMass(totalFatPercent);
}

void Unit::ChangeWeightLevel(int level) {
    if (level < 0 || level >= static_cast<int>(weightLevels.size())) return;
    currentLevel = level;
    const WeightLevel& current = weightLevels[level];
    bodyType = current.bodyType;
    if (collider) collider->transform()->SetLocalScale(current.colliderScale);
    if (progressBar) progressBar->SetText(BodyTypeText(current.bodyType));
}

void Unit::ScaleChanges(float totalPercent, bool punchOut, bool bounce, float bounceTime) {
    if (!graphic) return;
    // With maxScale 1.5 a half-fat runner gets 1.25. The old scale tween is stopped before the new
    // one, or both would write the scale.
    float target = 1.0f + (maxScale - 1.0f) * totalPercent;
    if (Tweens::IsTweening(graphic)) Tweens::Kill(graphic);
    engine::Transform* model = graphic;
    Tweens::Scale(model, target, bounceTime)
        .SetEase(Ease::Linear)
        .OnComplete([this, model, target, punchOut, bounce] {
            if (!bounce) return;
            Tweens::Scale(model, punchOut ? target + 0.1f : target - 0.1f, 0.3f)
                .SetEase(shapeBounce);
        });
}

void Unit::GraphicsChange(float totalPercent, bool bounce, float bounceTime) {
    // The handle holds either the change or the bounce after it, so a new change stops whichever
    // is running and goes on from the current valueBlend.
    if (bounceBlendShapeTween.IsActive()) bounceBlendShapeTween.Kill();
    bounceBlendShapeTween =
        Tweens::Float([this] { return valueBlend; }, [this](float v) { valueBlend = v; },
                      totalPercent * 100.0f, bounceTime)
            .SetEase(Ease::Linear)
            .SetTarget(this)
            .OnUpdate([this] { SetFatness(valueBlend); })
            .OnComplete([this, bounce] {
                if (!bounce) return;
                const Settings* s = Tuning();
                float strength = s ? s->blendShapeBounceStrenght : 0.0f;
                float time = s ? s->blendShapeBounceTime : 0.0f;
                // The swell starts from the shape just reached and follows shapeBounce, so the
                // curve's end decides what is left of it. A curve without keys is not applied.
                auto swell =
                    Tweens::Float([this] { return valueBlend; },
                                  [this](float v) { valueBlend = v; }, valueBlend + strength, time)
                        .SetTarget(this)
                        .OnUpdate([this] { SetFatness(valueBlend); });
                if (shapeBounce.length() > 0) swell.SetEase(shapeBounce);
                bounceBlendShapeTween = swell;
            });
    if (progressBar) {
        progressBar->SliderAmount(totalPercent);
        // The bar rises with the head, from 2.3 to 2.8 times maxScale: with maxScale 1.5 and a
        // half-fat runner the height is 3.825.
        progressBar->MoveUpSlider(maxScale * 2.3f +
                                  (maxScale * 2.8f - maxScale * 2.3f) * totalPercent);
    }
    if (anim) anim->SetFloat("Blend", totalPercent);
}

void Unit::SetMass(float totalPercent) {
    // The mass runs from 1 to 11, so a half-fat runner weighs 6.
    if (rg) rg->SetMass(1.0f + 10.0f * totalPercent);
}

void Unit::FatRunBlend(bool isStop, float delay) {
    if (isStop) {
        if (fatRunBlend) fatRunBlend->Kill();
        // The empty handle tells ChangeWeight that no loop is running and that it may start one.
        fatRunBlend.reset();
        if (skinneds.size() > 1 && skinneds[1])
            valueFatRunBlend = skinneds[1]->GetBlendShapeWeight(1);
        Tweens::Float([this] { return valueFatRunBlend; },
                      [this](float v) { valueFatRunBlend = v; }, 0.0f, 0.05f)
            .SetEase(Ease::Linear)
            .SetTarget(this)
            .OnUpdate([this] { SetJiggle(valueFatRunBlend); });
        return;
    }
    if (bodyType < BodyType::Fat) return;
    // The loop swings between the current weight and 100, 0.2 seconds each way, until it is
    // stopped. A loop already held is not ended here, so stop it before starting another.
    fatRunBlend = Tweens::Float([this] { return valueFatRunBlend; },
                                [this](float v) { valueFatRunBlend = v; }, 100.0f, 0.2f)
                      .SetEase(Ease::Linear)
                      .SetDelay(delay)
                      .SetLoops(-1, engine::LoopType::Yoyo)
                      .SetTarget(this)
                      .OnUpdate([this] { SetJiggle(valueFatRunBlend); });
}

void Unit::GetFat(Food* food) {
    if (!food) return;
    food->Collision(nullptr, 0.0f);
    ChangeWeight(food->calories, true);
}

void Unit::LoseWeight(float caloriesPerSecond) {
    // Only the latest sequence is held, so an earlier one is stopped first.
    if (loseWeightSequence.valid()) StopRoutine(loseWeightSequence);
    // The amount is added each second, so it has to be negative to slim the runner. The speed on
    // the track is half of runningTrackSpeed.
    loseWeightSequence = StartRoutine(LoseWeightSequence(caloriesPerSecond));
    const Settings* s = Tuning();
    SetRunSpeed(s ? s->runningTrackSpeed * 0.5f : 0.0f, 0.25f);
}

void Unit::LoseWeightEnd() {
    if (loseWeightSequence.valid()) StopRoutine(loseWeightSequence);
    // Clearing the handle keeps a later call from stopping the same routine twice.
    loseWeightSequence = {};
    SetRunSpeed(maxSpeed, 0.15f);
}

engine::Routine Unit::LoseWeightSequence(float calories) {
    // The loop has no end of its own; LoseWeightEnd or a new LoseWeight stops it. With -20 a
    // second and a frame of 0.02 seconds each pass takes 0.4 calories, without a bounce as the
    // next frame would cut it off.
    for (;;) {
        co_await engine::NextFrame{};
        ChangeWeight(calories * engine::Time::deltaTime(), false);
    }
}

std::string Unit::BodyTypeText(BodyType type) {
    return HC::Core::Utilities::AddSpacesToSentence(BodyTypeName(type), true);
}

// ---------------------------------------------------------------- helpers

void Unit::SetFatness(float weight) {
    // The fatness channel is 1 on the first mesh and 0 on the second, whose channel 1 belongs to
    // SetJiggle; mixing them up would let the two tweens overwrite each other.
    if (skinneds.size() > 0 && skinneds[0]) skinneds[0]->SetBlendShapeWeight(1, weight);
    if (skinneds.size() > 1 && skinneds[1]) skinneds[1]->SetBlendShapeWeight(0, weight);
}

void Unit::SetJiggle(float weight) {
    if (skinneds.size() > 1 && skinneds[1]) skinneds[1]->SetBlendShapeWeight(1, weight);
}

void Unit::Trigger(const char* name) {
    if (anim) anim->SetTrigger(name);
}

void Unit::SetAnimBool(const char* name, bool value) {
    if (anim) anim->SetBool(name, value);
}

void Unit::BarFade(float value) {
    if (progressBar) progressBar->BarFade(value);
}

void Unit::LockControl(bool locked) {
    if (User::instance && User::instance->userInput)
        User::instance->userInput->lockControl = locked;
}

float Unit::SettingsSpeed() const {
    const Settings* s = Tuning();
    // Without settings the speed is 0, so the runner stands still.
    return s ? s->speed : 0.0f;
}
