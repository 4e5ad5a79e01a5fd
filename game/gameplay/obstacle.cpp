/*
 * Gives each kind of track obstacle its effect on the runner and undoes the lasting ones. Start
 * loads the tuning values, then Collision switches on the obstacle's kind and calls into the
 * runner to change its weight, jump, switch movement mode or die, or into the stage to finish.
 * Running tracks, rails and tubes last as long as the contact, so OnTriggerExit has to follow
 * Collision to end them. Tweens are tied to the obstacle's transform.
 */
#include "game/gameplay/obstacle.h"

#include "engine/anim/animator.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "game/core/headless.h"
#include "game/core/settings.h"
#include "game/core/stage.h"
#include "game/gameplay/game_layers.h"
#include "game/gameplay/unit.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

void Obstacle::Start() {
    const HC::Core::Settings* s = HC::Core::Settings::GetSettings();
    switch (obstacleType) {
        case ObstacleType::RunningTrack:
            StartScrolling();
            // Without settings, calories keeps the value it already had.
            if (s) calories = s->runningTrackCalories;
            break;
        case ObstacleType::Weight:
            if (s) calories = s->weightCalories;
            break;
        default:
            break;
    }
}

void Obstacle::StartScrolling() {
    if (!meshRenderer || meshRenderer->materials.size() < 2 || !meshRenderer->materials[1]) {
        engine::Log::Warning("Obstacle '" + gameObject()->name() +
                             "': a running track needs a renderer with two materials");
        return;
    }
    material = meshRenderer->materials[1];
    const HC::Core::Settings* s = HC::Core::Settings::GetSettings();
    float speed = s ? s->runningTrackAnimSpeed : 0.0f;
    // The belt's scrolling is only ever seen: with nothing drawn, nothing reads it.
    if (speed <= 0.0f || HC::Core::NothingDraws()) return;
    // The two lambdas hold their own shared pointer, so the material stays alive for as long as
    // the endless tween can still call them.
    std::shared_ptr<engine::Material> m = material;
    Tweens::To<Vector2>([m] { return m->GetTextureOffset("_MainTex"); },
                        [m](Vector2 v) { m->SetTextureOffset("_MainTex", v); }, Vector2(0, -1),
                        speed)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental)
        .SetTarget(transform());
}

void Obstacle::Collision(Unit* unit, float /*valueChange*/) {
    if (!unit) return;
    Vector3 forward = unit->transform()->forward();
    switch (obstacleType) {
        case ObstacleType::Weight: {
            // The collider goes off before the 0.1 second shrink, so a weight that is still
            // visible cannot be hit a second time.
            if (myCollider) myCollider->SetEnabled(false);
            engine::Haptics::Light();
            // The object may be destroyed by something else, such as a level unload, before the
            // shrink completes; the reference is therefore checked again in the callback instead
            // of keeping a raw pointer.
            engine::Ref<engine::GameObject> self(gameObject());
            Tweens::Scale(transform(), 0.0f, 0.1f).SetEase(Ease::Linear).OnComplete([self] {
                if (engine::GameObject* go = self.get()) engine::Destroy(go);
            });
            unit->ChangeWeight(-calories, true);
            break;
        }
        case ObstacleType::RunningTrack:
            // OnTriggerExit is the counterpart: it calls LoseWeightEnd when the runner steps off.
            unit->LoseWeight(-calories);
            break;
        case ObstacleType::Trampline: {
            // The jump below starts at once, while the ramp's animator is switched on 0.1 seconds
            // later. The animator is held by a checked reference because it may be gone by then.
            engine::Ref<engine::Animator> ramp(anim);
            Tweens::DelayedCall(
                0.1f,
                [ramp] {
                    if (engine::Animator* a = ramp.get()) a->SetEnabled(true);
                },
                true)
                .SetTarget(transform());
            unit->Jump(flyDistance, flyTime);
            break;
        }
        case ObstacleType::Hole:
            // Only a runner in rail mode dies here; anyone else crosses the hole unharmed.
            if (isFalled || !unit->isRailing) return;
            unit->Dead(forward * 3.0f);
            break;
        case ObstacleType::Rail:
            if (unit->isFalled) return;
            // Body types compare by their enum number, and an equal type still rides. A smaller
            // number than the rail's kills the runner, pushed along its own forward direction.
            if (static_cast<int>(unit->bodyType) >= static_cast<int>(bodyType))
                unit->RailMode(true);
            else
                unit->Dead(forward * 3.0f);
            break;
        case ObstacleType::Tube:
            // A runner already balancing is left alone, so touching a second tube does not start
            // the mode again.
            if (unit->isFalled || unit->isBalancing) return;
            unit->TubeMode(true);
            break;
        case ObstacleType::Finish:
            // A fallen body sliding over the line does not finish the level.
            if (unit->isDead) return;
            if (HC::Core::Stage::actualStage) HC::Core::Stage::actualStage->Finish();
            break;
        case ObstacleType::Wall:
            break;
    }
}

namespace {
// Running tracks laid side by side overlap: stepping from one onto the next
// leaves the first while already on the second, and must not end the slimming.
bool OnAnotherRunningTrack(const Unit& unit, const Obstacle& leaving) {
    // The sphere's centre is raised by its own radius, so it reaches from the runner's position up
    // to 0.6 above it.
    const Vector3 feet = unit.transform()->position() + Vector3(0, 0.3f, 0);
    for (engine::Collider* c :
         engine::Physics::OverlapSphere(feet, 0.3f, engine::Layers::Bit(GameLayers::Obstacle),
                                        engine::QueryTriggerInteraction::Collide)) {
        // The track being left may still overlap the sphere, so it is skipped; counting it would
        // keep the slimming going after the runner has stepped off.
        const Obstacle* track = c->GetComponentInParent<Obstacle>();
        if (track && track != &leaving &&
            track->obstacleType == Obstacle::ObstacleType::RunningTrack)
            return true;
    }
    return false;
}
}  // namespace

void Obstacle::OnTriggerExit(engine::Collider& other) {
    // The collider may sit on a child of the runner, hence the search up through its parents.
    // Other objects leaving the trigger are ignored.
    Unit* unit = other.GetComponentInParent<Unit>();
    if (!unit) return;
    switch (obstacleType) {
        case ObstacleType::RunningTrack:
            if (!OnAnotherRunningTrack(*unit, *this)) unit->LoseWeightEnd();
            break;
        case ObstacleType::Rail:
            unit->RailMode(false);
            break;
        case ObstacleType::Tube:
            unit->TubeMode(false);
            break;
        default:
            break;
    }
}

void Obstacle::ColliderEnabled(bool enabled) {
    if (myCollider) myCollider->SetEnabled(enabled);
}

const char* ObstacleTypeName(Obstacle::ObstacleType type) {
    switch (type) {
        case Obstacle::ObstacleType::Weight:
            return "Weight";
        case Obstacle::ObstacleType::RunningTrack:
            return "RunningTrack";
        case Obstacle::ObstacleType::Wall:
            return "Wall";
        case Obstacle::ObstacleType::Trampline:
            return "Trampline";
        case Obstacle::ObstacleType::Hole:
            return "Hole";
        case Obstacle::ObstacleType::Rail:
            return "Rail";
        case Obstacle::ObstacleType::Tube:
            return "Tube";
        case Obstacle::ObstacleType::Finish:
            return "Finish";
    }
    // Reached only by a value outside the enumerators, for instance one cast from a bad number; it
    // then reads as a weight.
    return "Weight";
}
