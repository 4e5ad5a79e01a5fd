/*
 * Walks an object along the corners of a path on its scene's mesh. SetDestination plans from
 * position_, and Step, run by each Update, moves position_ past the corners and then writes the
 * transform if the flags allow. The transform is read for position_ only in Awake, so an object
 * moved by other means needs a Warp before the next path.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/time.h"
#include "engine/nav/navigation.h"

namespace engine {

namespace {
// How far from the mesh an agent may stand and still be put on it.
constexpr float kWarpReach = 2.0f;
}  // namespace

NavMesh* NavMeshAgent::mesh() const {
    return Navigation::navMesh(gameObject()->scene());
}

void NavMeshAgent::Awake() {
    position_ = transform()->position();
    destination_ = position_;
}

bool NavMeshAgent::Warp(Vector3 position) {
    NavMeshHit hit;
    NavMesh* m = mesh();
    onMesh_ = m && m->SamplePosition(position, hit, kWarpReach);
    // Off the mesh the agent still takes the requested position, but the object is left where it
    // was.
    position_ = onMesh_ ? hit.position : position;
    if (onMesh_ && updatePosition) transform()->SetPosition(position_);
    return onMesh_;
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) const {
    path.Clear();
    NavMesh* m = mesh();
    return m && m->CalculatePath(position_, target, path);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    destination_ = target;
    // Corner 0 is the path's start, where the agent already stands.
    nextCorner_ = 1;
    if (!CalculatePath(target, path_)) {
        path_.Clear();
        return false;
    }
    return true;
}

void NavMeshAgent::ResetPath() {
    path_.Clear();
    nextCorner_ = 0;
}

Vector3 NavMeshAgent::steeringTarget() const {
    if (nextCorner_ < path_.corners.size()) return path_.corners[nextCorner_];
    return position_;
}

// Measured along the corners still ahead, not in a straight line; without a path it is 0.
float NavMeshAgent::remainingDistance() const {
    float total = 0.0f;
    Vector3 from = position_;
    for (size_t i = nextCorner_; i < path_.corners.size(); ++i) {
        total += Vector3::Distance(from, path_.corners[i]);
        from = path_.corners[i];
    }
    return total;
}

void NavMeshAgent::Update() {
    Step(Time::deltaTime());
}

void NavMeshAgent::Step(float deltaTime) {
    if (!hasPath() || nextCorner_ >= path_.corners.size()) return;
    float budget = speed * deltaTime;
    Vector3 heading;
    // Distance left over at a corner is spent on the next leg, so corners cost no speed. At speed
    // 3.5 and a 0.1 second frame the budget is 0.35; a corner 0.2 away leaves 0.15 beyond it.
    while (budget > 0.0f && nextCorner_ < path_.corners.size()) {
        if (remainingDistance() <= stoppingDistance) {
            ResetPath();
            break;
        }
        Vector3 to = path_.corners[nextCorner_] - position_;
        float gap = to.magnitude();
        // A corner almost underfoot gives no usable direction, so the previous heading stays.
        if (gap > 1e-6f) heading = to / gap;
        if (gap <= budget) {
            position_ = path_.corners[nextCorner_++];
            budget -= gap;
        } else {
            position_ += heading * budget;
            budget = 0.0f;
        }
    }
    if (nextCorner_ >= path_.corners.size()) ResetPath();
    if (updatePosition) transform()->SetPosition(position_);
    // Height is left out so the object stays upright on slopes. Without horizontal movement there
    // is no direction to face, and the rotation is kept.
    Vector3 flat(heading.x, 0.0f, heading.z);
    if (updateRotation && flat.sqrMagnitude() > 1e-8f) {
        Quaternion target = Quaternion::LookRotation(flat);
        transform()->SetRotation(
            Quaternion::RotateTowards(transform()->rotation(), target, angularSpeed * deltaTime));
    }
}

}  // namespace engine
