/*
 * Drives the spline controller and answers questions about the place it has reached. Speed and
 * sideways offset are written straight into the controller, by tweens or by steering, and
 * LateUpdate then copies the speed back and adds the extra offset to the placed transform. The
 * steering band is refreshed in FixedUpdate from the track manager's entry for the current spline.
 * The point queries use the controller's distance alone, so steering does not move them.
 */
#include "game/camera/follow_spline.h"

#include "engine/spline/spline.h"
#include "engine/spline/spline_controller.h"
#include "engine/tween/tweens.h"
#include "game/core/settings.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

void FollowSpline::Awake() {
    // The handler holds a weak reference, so an end event raised after this component is gone does
    // nothing.
    if (splineController)
        splineController->onEndReached +=
            [self = engine::Ref<FollowSpline>(this)](const engine::SplineMoveEvent& record) {
                if (FollowSpline* follow = self.get()) follow->EhdSpline(record);
            };
    if (const HC::Core::Settings* s = HC::Core::Settings::GetSettings()) {
        maxSpeed = s->maxSpeed;
        currentSpeed = s->speed;
    }
}

void FollowSpline::LateUpdate() {
    UpdateCurrentSpeed();
    UpdatePosition();
}

void FollowSpline::ActivateFollow() {
    const HC::Core::Settings* s = HC::Core::Settings::GetSettings();
    // Without settings the target is the last mirrored speed.
    SetSpeed(s ? s->speed : currentSpeed, 0.15f);
}

void FollowSpline::SetSpeed(float value, float time) {
    // The old tween has to go first, or both would write the controller's speed each frame.
    if (_changeSpeedTween.IsActive()) _changeSpeedTween.Kill();
    if (!splineController) return;
    // With maxSpeed 12, a value of 20 gives 12 and -3 gives 0. A maxSpeed of 0 or less leaves only
    // 0.
    float target = engine::Mathf::Clamp(value, 0.0f, maxSpeed > 0.0f ? maxSpeed : 0.0f);
    engine::SplineController* c = splineController;
    _changeSpeedTween =
        Tweens::Float([c] { return c->speed; }, [c](float v) { c->speed = v; }, target, time)
            .SetEase(Ease::InOutSine)
            .SetTarget(this);
}

void FollowSpline::SetX(float value, float duration) {
    SetX(value, duration, Tweens::defaultEase());
}

void FollowSpline::SetX(float value, float duration, Ease ease) {
    // Unlike MoveX, this takes the value as given and does not clamp it to limitX.
    if (_setXtween) _setXtween->Kill();
    if (!splineController) return;
    engine::SplineController* c = splineController;
    _setXtween =
        Tweens::Float([c] { return c->offset; }, [c](float v) { c->offset = v; }, value, duration)
            .SetEase(ease)
            .SetTarget(this);
}

void FollowSpline::MoveX(float value) {
    if (limitX == 0.0f || !splineController) return;
    // With limitX 2 and an offset of 1.5, a step of 1 ends at 2. A limitX of 0 has already
    // returned, so the offset then stays where it was.
    splineController->offset =
        engine::Mathf::Clamp(splineController->offset + value, -limitX, limitX);
}

void FollowSpline::SetOffsetPosition(Vector3 offset) {
    offsetPosition = offset;
}

void FollowSpline::UpdatePosition() {
    // The controller places the object anew each frame; once it is stopped
    // nothing would take the offset back, so it is added only while it runs.
    if (!splineController || !splineController->isActiveAndEnabled()) return;
    if (offsetPosition == Vector3::zero()) return;
    // The offset is in world axes and is not turned with the track.
    transform()->SetPosition(transform()->position() + offsetPosition);
}

void FollowSpline::UpdateLimitX() {
    // A spline the track manager does not list keeps the band of the last one.
    if (const CurveData* entry = Entry()) limitX = entry->limitX;
}

void FollowSpline::UpdateCurrentSpeed() {
    if (splineController) currentSpeed = splineController->speed;
}

const CurveData* FollowSpline::Entry() const {
    // Null covers each gap: no controller, no manager, no current spline, or whatever Find returns
    // for a spline it does not have. Callers test the result before reading it.
    if (!splineController || !CurveTrackManager::instance) return nullptr;
    engine::Spline* current = splineController->spline();
    if (!current) return nullptr;
    return CurveTrackManager::instance->Find(current);
}

engine::Spline* FollowSpline::GetCurrentSpline() const {
    // Goes through the entry, so a spline without one gives null even while the controller follows
    // it.
    const CurveData* entry = Entry();
    return entry ? entry->curveSpline : nullptr;
}

CurveType FollowSpline::GetCurrentSplineType() const {
    const CurveData* entry = Entry();
    return entry ? entry->curveType : CurveType::Default;
}

const CurveData* FollowSpline::GetCurrentSplineSettings() const {
    return Entry();
}

bool FollowSpline::Frame(Vector3& forward, Vector3& side, Vector3& up) const {
    if (!splineController || !splineController->spline()) return false;
    const engine::Spline* spline = splineController->spline();
    // Tangent and up are sampled by curve parameter, which need not grow evenly with length, so
    // the distance is converted first.
    float t = spline->DistanceToParameter(splineController->distance);
    up = spline->GetUp(t);
    forward = spline->GetTangent(t);
    // This order gives the right-hand side: up (0, 1, 0) and forward (0, 0, 1) make (1, 0, 0).
    side = Vector3::Cross(up, forward);
    return true;
}

Vector3 FollowSpline::GetPositionOnSpline(Vector3 offset) const {
    Vector3 forward, side, up;
    if (!Frame(forward, side, up)) return Vector3::zero();
    Vector3 p = splineController->spline()->GetPointAtDistanceWorld(splineController->distance);
    // The offset runs along the axes at this one point, so on a bend a negative z goes straight
    // back along the tangent and not along the curve.
    return p + forward * offset.z + side * offset.x + up * offset.y;
}

Vector3 FollowSpline::GetOffSet(Vector3 offset) const {
    Vector3 forward, side, up;
    if (!Frame(forward, side, up)) return Vector3::zero();
    // Turns the offset without adding a point. On track heading along +X, (2, 4, -13) becomes
    // (-13, 4, -2).
    return forward * offset.z + side * offset.x + up * offset.y;
}

void FollowSpline::StopFollow() {
    // UpdatePosition tests the same enabled state, so offsetPosition stops being added too.
    if (splineController) splineController->SetEnabled(false);
}

void FollowSpline::EhdSpline(const engine::SplineMoveEvent& record) {
    if (OnEndSpline.empty()) return;
    OnEndSpline(record);
}
