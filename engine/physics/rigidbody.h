#pragma once
// A rigid body: the object (and the colliders on it and its children) moved
// by the physics step. Dynamic bodies are moved by forces, gravity and
// contacts and write their pose back to the Transform after each step;
// kinematic bodies follow their Transform (or MovePosition / MoveRotation)
// and push dynamic bodies without being pushed.
//
// Forces added between two steps are applied at the next step, whatever the
// mode; the velocity read back changes only when the step has run.

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyProxy;
}

enum class ForceMode {
    Force,           // continuous, mass-dependent (newtons over the step)
    Acceleration,    // continuous, mass-independent
    Impulse,         // instant, mass-dependent
    VelocityChange,  // instant, mass-independent
};

// Axes the physics may not move or turn the body along (world axes).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

class Rigidbody : public Cloneable<Rigidbody> {
  public:
    Rigidbody() { ++madeOrDestroyed_; }
    // Copies the settings, not the simulation state.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    // How many bodies have been made or destroyed in the process so far.
    // While it and Transform::parentChanges() stay the same, and no world
    // took a body in or out, every collider belongs to the body it did.
    static uint64_t madeOrDestroyed() { return madeOrDestroyed_; }

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear damping per second (0 = none).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    // Switching to dynamic starts the body at rest; switching to kinematic stops it.
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    void SetFreezeRotation(bool freeze);

    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);

    // The Transform's pose (the body's frame, not its centre of mass).
    Vector3 position() const;
    Quaternion rotation() const;
    // Where the body turns about: the volume-weighted centre of its colliders.
    Vector3 worldCenterOfMass() const;

    // Moves the body to this pose at the next step; a kinematic body sweeps
    // there (pushing dynamic bodies on the way), a dynamic one is placed there.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // A force at a world point: adds the torque of its lever arm about the centre of mass.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`, strongest at the centre and falling
    // off linearly to nothing at `explosionRadius` (measured to the body's
    // centre of mass); a radius of 0 means no fall-off at all: the full force
    // at any distance. The direction is taken from a centre lowered by
    // `upwardsModifier`, so bodies are also thrown upwards.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
    // Torque about the world axes.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    static inline uint64_t madeOrDestroyed_ = 0;
    friend class PhysicsWorld;
    friend struct detail::BodyProxy;
    void Touch();  // settings changed: the world applies them before its next step

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    // Waiting for the next step.
    Vector3 pendingDeltaV_;
    Vector3 pendingDeltaW_;
    Vector3 pendingTorqueImpulse_;
    bool hasVelocity_ = false, hasAngularVelocity_ = false;
    Vector3 setVelocity_, setAngularVelocity_;
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
    bool wantSleep_ = false, wantWake_ = false;
    uint32_t settingsVersion_ = 1;

    PhysicsWorld* world_ = nullptr;
    detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace engine
