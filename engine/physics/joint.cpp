/*
 * Holds joint settings and ties a joint to the PhysicsWorld of its scene. OnEnable registers the
 * joint there, and OnDisable or the destructor takes it out. Setters store a value and raise
 * version_ through Changed, without touching Bullet themselves. HingeJoint::angle goes the other
 * way and reads the live constraint through the proxy.
 */
#include "engine/physics/joint.h"

#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics.h"

namespace engine {

// The world, proxy and version keep their defaults, so a copy is unregistered until its own
// OnEnable.
Joint::Joint(const Joint& other)
    : Component(other), connected_(other.connected_), anchor_(other.anchor_), axis_(other.axis_) {}

Joint::~Joint() {
    // Remove clears world_, so a joint already disabled is not removed twice.
    if (world_) world_->Remove(this);
}

void Joint::OnEnable() {
    Physics::Init();
    world_ = &gameObject()->scene()->GetModule<PhysicsWorld>();
    world_->Add(this);
}

void Joint::OnDisable() {
    if (world_) world_->Remove(this);
    world_ = nullptr;
}

void Joint::RemapReferences(const CloneMap& map) {
    connected_ = Ref<Rigidbody>(map.Remap(connected_.get()));
    Changed();
}

void Joint::Changed() {
    ++version_;
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connected_ = Ref<Rigidbody>(body);
    Changed();
}
void Joint::SetAnchor(Vector3 anchor) {
    anchor_ = anchor;
    Changed();
}
void Joint::SetAxis(Vector3 axis) {
    axis_ = axis;
    Changed();
}

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    Changed();
}
void HingeJoint::SetLimits(JointLimits limits) {
    limits_ = limits;
    Changed();
}
float HingeJoint::angle() const {
    // Adding a joint creates a proxy without a constraint, so both are tested and the angle is 0
    // until one is built.
    const auto* jp = proxy();
    if (!jp || !jp->constraint) return 0.0f;
    auto* hinge = static_cast<btHingeConstraint*>(jp->constraint.get());
    return hinge->getHingeAngle() * Mathf::Rad2Deg;
}

void CharacterJoint::SetSwingAxis(Vector3 axis) {
    swingAxis_ = axis;
    Changed();
}
void CharacterJoint::SetLowTwistLimit(SoftJointLimit limit) {
    lowTwist_ = limit;
    Changed();
}
void CharacterJoint::SetHighTwistLimit(SoftJointLimit limit) {
    highTwist_ = limit;
    Changed();
}
void CharacterJoint::SetSwing1Limit(SoftJointLimit limit) {
    swing1_ = limit;
    Changed();
}
void CharacterJoint::SetSwing2Limit(SoftJointLimit limit) {
    swing2_ = limit;
    Changed();
}

}  // namespace engine
