// Bringing the runner back after a revive. The hub turns a failed run back
// into a running one, but the runner itself lies where it fell: without this
// the revived player would be stuck before a dead body. During the black fade
// the runner gets up again, on the track's centre line just past what killed
// it (a hole, rails or a tube it could not ride are skipped to the next plain
// section; a wall or an obstacle is stepped over; never beyond the finish
// line, so the level can still be won), free to steer, and runs on as soon as
// the hub runs again once the screen has cleared.

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_controller.h"
#include "engine/tween/tweens.h"
#include "game/camera/follow_spline.h"
#include "game/core/user.h"
#include "game/effects/ragdoll.h"
#include "game/gameplay/game_layers.h"
#include "game/gameplay/obstacle.h"
#include "game/gameplay/unit.h"
#include "game/gameplay/wall.h"
#include "game/track/curve_track_manager.h"

using engine::Vector3;

namespace {
// How far past the place of death the runner gets up on a plain section.
constexpr float kStepPast = 4.0f;
// Further steps while something deadly is still in reach.
constexpr float kStepOver = 2.0f;
constexpr int kMostStepsOver = 10;
// How far into the next plain section, when the deadly one is skipped.
constexpr float kIntoNextSection = 1.0f;
// How far before a finish line, at the most.
constexpr float kBeforeFinish = 1.5f;

bool Deadly(const Obstacle& o) {
    using Type = Obstacle::ObstacleType;
    return o.obstacleType == Type::Hole || o.obstacleType == Type::Rail ||
           o.obstacleType == Type::Tube;
}

// A wall still standing or a deadly obstacle within reach of a point.
bool HazardNear(Vector3 point) {
    for (engine::Collider* c :
         engine::Physics::OverlapSphere(point + Vector3(0, 1, 0), 1.2f, GameLayers::WallParts,
                                        engine::QueryTriggerInteraction::Collide)) {
        if (const Wall* wall = c->GetComponentInParent<Wall>(); wall && !wall->isDone) return true;
        if (const Obstacle* o = c->GetComponentInParent<Obstacle>(); o && Deadly(*o)) return true;
    }
    return false;
}

struct TrackSpot {
    size_t section = 0;
    float distance = 0.0f;
};

// How far along `spline` its finish line stands, if it has one: a runner put
// past it would run to the end of the track and never finish.
std::optional<float> FinishLineOn(const engine::Spline& spline, const engine::Scene* scene) {
    if (!scene) return std::nullopt;
    for (const Obstacle* o : scene->FindObjectsOfType<Obstacle>()) {
        if (o->obstacleType != Obstacle::ObstacleType::Finish) continue;
        const Vector3 at = o->transform()->position();
        float best = 0.0f, gap = INFINITY;
        for (float d = 0.0f; d <= spline.length(); d += 0.25f) {
            const float g = Vector3::Distance(spline.GetPointAtDistanceWorld(d), at);
            if (g < gap) gap = g, best = d;
        }
        // Finish lines span the road, a few metres off its centre line at most.
        if (gap < 6.0f) return best;
    }
    return std::nullopt;
}
}  // namespace

void Unit::ReviveOnTrack() {
    if (!isDead || isFinished) return;
    if (ragdoll && ragdoll->ragdollEnabled) ragdoll->DisableRagdoll(this);
    // The runner is carried by the track, never by gravity.
    if (rg) {
        rg->SetIsKinematic(true);
        rg->SetVelocity(Vector3::zero());
    }
    if (collider) collider->SetEnabled(true);
    LoseWeightEnd();
    isDead = isFalled = isJumped = isRailing = isBalancing = false;
    balanceRotation = balanceTimer = jumpOffset = 0.0f;
    if (graphic) {
        engine::Tweens::Kill(graphic);
        graphic->SetLocalEulerAngles(Vector3::zero());
    }
    if (anim) anim->Rebind();
    // A trainer's kick or a rail locked the steering; the new start is free.
    LockControl(false);
    PlaceAfterDeath();
    BarFade(1.0f);
    waitingToRunOn_ = true;
}

void Unit::RunOnAfterRevive() {
    waitingToRunOn_ = false;
    if (isDead) return;
    SetRunSpeed(SettingsSpeed(), 0.15f);
    Trigger("_run");
}

void Unit::PlaceAfterDeath() {
    if (!followSpline || !followSpline->splineController) return;
    engine::SplineController* c = followSpline->splineController;
    CurveTrackManager* track = CurveTrackManager::instance;
    if (!track || track->curveData.empty() || !c->spline()) return;
    const auto& sections = track->curveData;
    TrackSpot spot;
    if (const CurveData* at = track->Find(c->spline()))
        spot.section = static_cast<size_t>(at - sections.data());
    spot.distance = c->distance + kStepPast;

    auto length = [&](size_t i) {
        return sections[i].curveSpline ? sections[i].curveSpline->length() : 0.0f;
    };
    // Leave deadly sections and run on past the end of the current one.
    while (spot.section + 1 < sections.size() &&
           (sections[spot.section].curveType != CurveType::Default ||
            spot.distance > length(spot.section))) {
        const bool skipped = sections[spot.section].curveType != CurveType::Default;
        const float over = skipped ? kIntoNextSection : spot.distance - length(spot.section);
        passedWay += length(spot.section);
        ++spot.section;
        spot.distance = over;
    }
    float end = std::max(length(spot.section) - 0.5f, 0.0f);
    if (engine::Spline* spline = sections[spot.section].curveSpline)
        if (auto finish = FinishLineOn(*spline, gameObject()->scene()))
            end = std::min(end, std::max(*finish - kBeforeFinish, 0.0f));
    spot.distance = std::min(spot.distance, end);
    c->SetEnabled(true);
    c->offset = 0.0f;
    c->directionDamping = 0.0f;
    c->SetSpline(sections[spot.section].curveSpline, spot.distance);
    c->Place();
    for (int step = 0;
         step < kMostStepsOver && spot.distance < end && HazardNear(transform()->position());
         ++step) {
        spot.distance = std::min(spot.distance + kStepOver, end);
        c->distance = spot.distance;
        c->Place();
    }
    currentSpline = c->spline();
    followSpline->SetOffsetPosition(Vector3::zero());
    followSpline->SetSpeed(0.0f, 0.0f);
}
