/*
 * Settles what happens when something meets a brick wall: a runner with enough calories pays and
 * breaks it, one with fewer dies, and another unit breaks it for free. Both Interact overloads go
 * through SpawnEffect, BreakWall and ForceParts in that order, because BreakWall makes the bricks
 * non-kinematic and ForceParts then throws them. They set isDone last, and it turns later contacts
 * away. Walls stay in a shared list from Awake to OnDestroy, and AnyStanding reads that list.
 */
#include "game/gameplay/wall.h"

#include <type_traits>

#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/physics/physics.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "game/camera/camera_manager.h"
#include "game/camera/transform_follower.h"
#include "game/core/settings.h"
#include "game/effects/voxel_skin.h"
#include "game/gameplay/unit.h"

using engine::Vector3;

namespace {
// Falls back to default-built settings when GetSettings gives null, so callers can use the
// reference without a check.
const HC::Core::Settings& Tuning() {
    static const HC::Core::Settings defaults;
    const HC::Core::Settings* s = HC::Core::Settings::GetSettings();
    return s ? *s : defaults;
}

// The rig holds the follower directly or on the camera's object.
template <typename T>
HC::Core::TransformFollower* FollowerOf(T* camera) {
    // The branch is chosen at compile time from the type of the camera field. The first one passes
    // a null camera through, and ShakeCamera tests for that.
    if constexpr (std::is_base_of_v<HC::Core::TransformFollower, T>)
        return camera;
    else
        return camera ? camera->template GetComponent<HC::Core::TransformFollower>() : nullptr;
}

void ShakeCamera(float strength) {
    if (CameraManager* rig = CameraManager::instance)
        if (HC::Core::TransformFollower* follower = FollowerOf(rig->userCamera))
            follower->Shake(strength);
}
}  // namespace

std::vector<Wall*>& Wall::All() {
    // A local static is built on first use, so registering does not depend on the initialisation
    // order of other source files.
    static std::vector<Wall*> walls;
    return walls;
}

bool Wall::AnyStanding() {
    for (const Wall* wall : All())
        if (!wall->isDone) return true;
    return false;
}

void Wall::Awake() {
    All().push_back(this);
}

void Wall::OnDestroy() {
    // Keeps AnyStanding from reading a pointer to a destroyed wall.
    std::erase(All(), this);
}

void Wall::Start() {
    // Replaces whatever the field held before Start; Interact both compares against this copy and
    // charges it.
    _loseCalories = Tuning().wallCalories;
}

// True means the wall broke on this call. False covers a finished wall, a player without a Unit
// and a runner too light to pass.
bool Wall::Interact(Player* player) {
    if (isDone) return false;
    Unit* u = player ? player->GetComponentInParent<Unit>() : nullptr;
    if (!u) return false;
    Vector3 forward = u->transform()->forward();
    // The comparison is strict: at a cost of 100, a runner with 100 pays and passes, while one
    // with 99 dies.
    if (u->currentCalories < _loseCalories) {
        // Too light: the bricks stop blocking and the runner bounces off dead.
        for (engine::Rigidbody* brick : rgParts)
            if (brick)
                for (engine::Collider* c : brick->GetComponentsInChildren<engine::Collider>(true))
                    c->SetIsTrigger(true);
        // isDone stays false here, so the wall still counts as standing.
        u->Dead(-forward * 3.0f);
        return false;
    }
    const HC::Core::Settings& s = Tuning();
    u->ChangeWeight(-_loseCalories, true);
    u->HitAnimation();
    // A runner of voxels loses the ones it hits the bricks with.
    if (auto* voxels = u->GetComponent<VoxelSkin>()) voxels->HitFront();
    if (Player* user = Player::user)
        SpawnEffect(user->transform()->position() + user->transform()->forward() * 2.0f);
    BreakWall();
    // The radius follows the fatness left after paying: a thin runner only
    // loosens the bricks, a fat one scatters them.
    float radius = s.playerExplosionRadius * u->totalFatPercent;
    Vector3 centre = u->graphic ? u->graphic->position() : u->transform()->position();
    ForceParts(centre, s.explosionForce, radius, s.forceForward);
    isDone = true;
    return true;
}

// There is no calorie check here, and the radius is a fixed setting instead of one scaled by
// fatness.
bool Wall::Interact(IUnit* iUnit) {
    if (isDone || !iUnit) return false;
    const HC::Core::Settings& s = Tuning();
    Vector3 position = iUnit->GetPosition();
    SpawnEffect(position);
    BreakWall();
    ForceParts(position, s.explosionForce, s.otherExplosionRadius, s.forceForward);
    isDone = true;
    return true;
}

void Wall::SpawnEffect(Vector3 position) const {
    const std::string& name = Tuning().FXWall;
    // Without a usable template the effect is skipped and the wall still breaks.
    if (name.empty() || !engine::Resources::HasTemplate(name)) return;
    if (engine::GameObject* fx = engine::Resources::Instantiate(name))
        fx->transform().SetPositionAndRotation(position, engine::Quaternion::identity());
}

// Does not set isDone; a caller has to do that itself, as both Interact overloads do.
void Wall::BreakWall() {
    for (engine::Rigidbody* brick : rgParts)
        if (brick) brick->SetIsKinematic(false);
    ShakeCamera(0.4f);
    if (triggerCollider) triggerCollider->SetEnabled(false);
    engine::Haptics::Medium();
    // The cleanup runs five seconds later, when some bricks may be gone, so it holds references it
    // can test instead of raw pointers.
    std::vector<engine::Ref<engine::Rigidbody>> bricks(rgParts.begin(), rgParts.end());
    engine::DelayedCalls::Add(
        5.0f,
        [bricks] {
            for (const auto& ref : bricks) {
                engine::Rigidbody* brick = ref.get();
                if (!brick) continue;
                // The object is looked up again when the shrinking ends, since it may disappear
                // during those 0.35 seconds.
                engine::Ref<engine::GameObject> go(brick->gameObject());
                engine::Tweens::Scale(brick->transform(), 0.0f, 0.35f).OnComplete([go] {
                    if (engine::GameObject* g = go.get()) engine::Destroy(g);
                });
            }
        },
        true, lifeToken());
}

void Wall::ForceParts(Vector3 position, float force, float radius, float forwardForce) {
    // One torque is drawn per call and shared by the bodies it reaches; drawing it inside the loop
    // would make each spin differently.
    Vector3 torque(engine::Random::Range(-360.0f, 360.0f), engine::Random::Range(-360.0f, 360.0f),
                   engine::Random::Range(-360.0f, 360.0f));
    // The push follows the wall's own forward axis, not the direction of the hit, and normalizing
    // makes forwardForce its full length.
    Vector3 push = transform()->forward().normalized() * forwardForce;
    for (engine::Collider* c : FindParts(position, radius, Tuning().wallMask)) {
        engine::Rigidbody* body = c->attachedRigidbody();
        if (!body) body = c->GetComponentInParent<engine::Rigidbody>();
        if (!body) continue;
        body->AddExplosionForce(force, position, radius, 1.0f, engine::ForceMode::Impulse);
        body->AddForce(push, engine::ForceMode::Impulse);
        body->AddTorque(torque, engine::ForceMode::Force);
    }
}

std::vector<engine::Collider*> Wall::FindParts(Vector3 position, float radius,
                                               uint32_t mask) const {
    std::vector<engine::Collider*> out;
    // Colliders without a body cannot be thrown, so they are dropped here.
    for (engine::Collider* c : engine::Physics::OverlapSphere(position, radius, mask))
        if (c->attachedRigidbody()) out.push_back(c);
    return out;
}
