#pragma once
// Colliders: the shapes physics sees. A collider belongs to the nearest
// Rigidbody on its object or a parent (several colliders of one body form one
// compound shape); without one it is static. Its object's layer is its
// physics layer and the Transform's world scale sizes it. A trigger collider
// does not block: it reports what enters and leaves it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Mesh;
class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderProxy;
}

class Collider : public Component {
  public:
    Collider() = default;
    // Copies the settings, not the simulation state.
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // The body this collider moves with, or null when it is static.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider.
    virtual Bounds bounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Subclasses call this when their shape changes.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    friend struct detail::ColliderProxy;

    bool isTrigger_ = false;
    uint32_t shapeVersion_ = 1;
    PhysicsWorld* world_ = nullptr;
    detail::ColliderProxy* proxy_ = nullptr;
};

class BoxCollider : public Cloneable<BoxCollider, Collider> {
  public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);
    Bounds bounds() const override;

  private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

class SphereCollider : public Cloneable<SphereCollider, Collider> {
  public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    Bounds bounds() const override;

  private:
    Vector3 center_;
    float radius_ = 0.5f;
};

// A capsule along one local axis; `height` is the full length, caps included.
class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
  public:
    enum Direction { XAxis = 0, YAxis = 1, ZAxis = 2 };

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);
    Bounds bounds() const override;

  private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = YAxis;
};

// A triangle mesh. Static mesh colliders keep every triangle; on a body
// (kinematic or dynamic) the mesh's convex hull is used instead. The mesh is
// read again when its version changes.
class MeshCollider : public Cloneable<MeshCollider, Collider> {
  public:
    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh);
    Bounds bounds() const override;

  private:
    std::shared_ptr<const Mesh> mesh_;
};

struct ContactPoint {
    Vector3 point;
    // Points away from the other collider, towards this one.
    Vector3 normal;
    // Negative when the shapes overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact as one side sees it: every field describes the other side.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // The other body's object when it has a body, else the collider's object.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    // The first contact's normal (towards this side); zero without contacts.
    Vector3 normal;
    // The other side's velocity minus this side's, just before the contact.
    Vector3 relativeVelocity;
    // Total impulse the contact applied to this side in the step it began.
    Vector3 impulse;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(index); }
};

}  // namespace engine
