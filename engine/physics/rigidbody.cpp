/*
 * Records what game code asks of a body and leaves the physics world to carry it out. Setters
 * store a value and bump a version that the world compares in its sync, while forces, velocities,
 * target poses and sleep requests wait in pending fields for a step. Enabling registers the
 * component with its scene's world, which fills in the proxy; reads go through that proxy and fall
 * back to zero while no simulated body exists. Calls therefore work before registration too.
 */
#include "engine/physics/rigidbody.h"
#include "engine/core/runtime.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics.h"

namespace engine {

// Nothing of these runs in the fixed step, update or late update.
[[maybe_unused]] const bool kQuietRigidbody = Runtime::DeclareQuiet(typeid(Rigidbody));

namespace {
constexpr float kMinMass = 1e-6f;
}

// The proxy, world and pending motion keep their defaults, so a clone never shares the simulated
// body of its source; it gets its own once enabled. The counter must rise here as in the default
// constructor, since worlds use it to notice that a collider may now belong to another body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Cloneable<Rigidbody>(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      constraints_(other.constraints_) {
    ++madeOrDestroyed_;
}

Rigidbody::~Rigidbody() {
    ++madeOrDestroyed_;
    // Still set only if the body was not disabled first; without this the world's list would keep
    // a dangling pointer.
    if (world_) world_->Remove(this);
}

// Looks the world up afresh each time, so disabling and enabling again is how a body kept across
// loads moves to its new scene's world.
void Rigidbody::OnEnable() {
    Physics::Init();
    world_ = &gameObject()->scene()->GetModule<PhysicsWorld>();
    world_->Add(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(this);
    world_ = nullptr;
}

void Rigidbody::Touch() {
    ++settingsVersion_;
}

void Rigidbody::SetMass(float mass) {
    // AddForce divides by the mass, so it must stay above zero: SetMass(0) stores 1e-6.
    mass_ = std::max(mass, kMinMass);
    Touch();
}
void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    Touch();
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    Touch();
}
void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    wantWake_ = true;
    Touch();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again must not drop the pending motion cleared below.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    hasVelocity_ = hasAngularVelocity_ = false;
    pendingDeltaV_ = pendingDeltaW_ = pendingTorqueImpulse_ = Vector3::zero();
    Touch();
}
void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    Touch();
}
void Rigidbody::SetFreezeRotation(bool freeze) {
    auto bits = static_cast<uint32_t>(constraints_);
    auto rot = static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
    // Position bits survive either way: with FreezePositionY (4), freezing gives 4 | 112 = 116 and
    // unfreezing gives 4 again. Unfreezing also clears rotation axes that were frozen one by one.
    SetConstraints(static_cast<RigidbodyConstraints>(freeze ? bits | rot : bits & ~rot));
}

Vector3 Rigidbody::velocity() const {
    // A velocity just set reads back at once, before a step has run; pending forces are not
    // included.
    if (hasVelocity_) return setVelocity_;
    if (proxy_ && proxy_->body) return detail::FromBt(proxy_->body->getLinearVelocity());
    return Vector3::zero();
}
void Rigidbody::SetVelocity(Vector3 v) {
    setVelocity_ = v;
    hasVelocity_ = true;
    wantWake_ = true;
}
Vector3 Rigidbody::angularVelocity() const {
    if (hasAngularVelocity_) return setAngularVelocity_;
    if (proxy_ && proxy_->body) return detail::FromBt(proxy_->body->getAngularVelocity());
    return Vector3::zero();
}
void Rigidbody::SetAngularVelocity(Vector3 v) {
    setAngularVelocity_ = v;
    hasAngularVelocity_ = true;
    wantWake_ = true;
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}
Vector3 Rigidbody::worldCenterOfMass() const {
    Vector3 com = proxy_ ? proxy_->com : Vector3::zero();
    // The stored centre is in the body's frame, so it is rotated and moved but not scaled.
    return transform()->position() + transform()->rotation() * com;
}

void Rigidbody::MovePosition(Vector3 position) {
    movePosition_ = position;
    hasMovePosition_ = true;
}
void Rigidbody::MoveRotation(Quaternion rotation) {
    moveRotation_ = rotation.normalized();
    hasMoveRotation_ = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    // Everything becomes a change of velocity at the next step; continuous
    // modes act over one fixed step.
    const float dt = Time::fixedDeltaTime();
    // With mass 2 and a 0.02 s step, a force of 10 adds 0.1 (Force), 0.2 (Acceleration), 5
    // (Impulse) or 10 (VelocityChange). The mass is read now, so a later SetMass does not rescale
    // what is already pending.
    switch (mode) {
        case ForceMode::Force:
            pendingDeltaV_ += force * (dt / mass_);
            break;
        case ForceMode::Acceleration:
            pendingDeltaV_ += force * dt;
            break;
        case ForceMode::Impulse:
            pendingDeltaV_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            pendingDeltaV_ += force;
            break;
    }
    wantWake_ = true;
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (isKinematic_) return;
    AddForce(force, mode);
    // An arm of 2 along x with a force of 3 along y gives a torque of 6 about z.
    AddTorque(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (isKinematic_) return;
    Vector3 com = worldCenterOfMass();
    float distance = Vector3::Distance(com, explosionPosition);
    // Radius 0 is "no limit": the whole force whatever the distance, as the
    // game expects of explosions without a radius.
    float falloff = 1.0f;
    if (explosionRadius > 0.0f) {
        // At or past the radius nothing is added and the body is not woken. Inside, radius 10 and
        // distance 4 leave 0.6 of the force.
        if (distance >= explosionRadius) return;
        falloff = 1.0f - distance / explosionRadius;
    }
    Vector3 from = explosionPosition - Vector3(0.0f, upwardsModifier, 0.0f);
    Vector3 direction = (com - from).normalized();
    // A body centred exactly on the lowered point has no direction to be pushed in, so it goes
    // straight up.
    if (direction == Vector3::zero()) direction = Vector3::up();
    AddForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_) return;
    const float dt = Time::fixedDeltaTime();
    // Mass-dependent torque is kept apart from the plain changes of angular velocity because it
    // still has to be scaled by the body's inertia, which is not known here.
    switch (mode) {
        case ForceMode::Force:
            pendingTorqueImpulse_ += torque * dt;
            break;
        case ForceMode::Impulse:
            pendingTorqueImpulse_ += torque;
            break;
        case ForceMode::Acceleration:
            pendingDeltaW_ += torque * dt;
            break;
        case ForceMode::VelocityChange:
            pendingDeltaW_ += torque;
            break;
    }
    wantWake_ = true;
}

void Rigidbody::Sleep() {
    wantSleep_ = true;
    wantWake_ = false;
}
void Rigidbody::WakeUp() {
    wantWake_ = true;
    wantSleep_ = false;
}
bool Rigidbody::IsSleeping() const {
    // A waiting request answers before the simulation does, so the result reflects Sleep or WakeUp
    // without a step in between.
    if (wantSleep_) return true;
    if (wantWake_ || isKinematic_ || !proxy_ || !proxy_->body) return false;
    return !proxy_->body->isActive();
}

}  // namespace engine
