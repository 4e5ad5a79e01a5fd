#pragma once
// Joints between a body and a connected body (or the world when there is
// none), as ragdoll bones use them. A joint sits on an object with a
// Rigidbody; its anchor and axes are in that object's local space and its
// rest pose is the pose of both bodies when the joint is first built.
// Bodies joined by a joint do not collide with each other.

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct JointProxy;
}

class Joint : public Component {
  public:
    Joint() = default;
    Joint(const Joint& other);
    ~Joint() override;

    Rigidbody* connectedBody() const { return connected_.get(); }
    void SetConnectedBody(Rigidbody* body);
    Vector3 anchor() const { return anchor_; }
    void SetAnchor(Vector3 anchor);
    Vector3 axis() const { return axis_; }
    void SetAxis(Vector3 axis);

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

  protected:
    void Changed();
    const detail::JointProxy* proxy() const { return proxy_; }

  private:
    friend class PhysicsWorld;
    Ref<Rigidbody> connected_;
    Vector3 anchor_;
    Vector3 axis_ = Vector3::right();
    uint32_t version_ = 1;
    PhysicsWorld* world_ = nullptr;
    detail::JointProxy* proxy_ = nullptr;
};

struct JointLimits {
    float min = 0.0f;  // degrees
    float max = 0.0f;
};

// Turns about `axis` only, within [limits.min, limits.max] when useLimits.
class HingeJoint : public Cloneable<HingeJoint, Joint> {
  public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    JointLimits limits() const { return limits_; }
    void SetLimits(JointLimits limits);
    // Degrees turned about the axis from the rest pose.
    float angle() const;

  private:
    bool useLimits_ = false;
    JointLimits limits_;
};

struct SoftJointLimit {
    float limit = 0.0f;  // degrees
};

// A ball joint with a cone: twists about `axis` and swings about
// `swingAxis` (swing1) and about the axis normal to both (swing2). The twist
// limit is symmetric: the larger of the low and high limits.
class CharacterJoint : public Cloneable<CharacterJoint, Joint> {
  public:
    Vector3 swingAxis() const { return swingAxis_; }
    void SetSwingAxis(Vector3 axis);
    SoftJointLimit lowTwistLimit() const { return lowTwist_; }
    void SetLowTwistLimit(SoftJointLimit limit);
    SoftJointLimit highTwistLimit() const { return highTwist_; }
    void SetHighTwistLimit(SoftJointLimit limit);
    SoftJointLimit swing1Limit() const { return swing1_; }
    void SetSwing1Limit(SoftJointLimit limit);
    SoftJointLimit swing2Limit() const { return swing2_; }
    void SetSwing2Limit(SoftJointLimit limit);

  private:
    Vector3 swingAxis_ = Vector3::up();
    SoftJointLimit lowTwist_{-20.0f};
    SoftJointLimit highTwist_{70.0f};
    SoftJointLimit swing1_{40.0f};
    SoftJointLimit swing2_{40.0f};
};

}  // namespace engine
