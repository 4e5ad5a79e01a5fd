/*
 * Stores the settings of box, sphere, capsule and mesh colliders and computes their world bounds
 * directly from those settings and the Transform. Enabling a collider registers it with its
 * scene's PhysicsWorld; disabling or destroying it takes it out. Shape setters store their value,
 * with negative sizes made positive, and then raise the shape version that marks the change.
 */
#include "engine/physics/collider.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "engine/render/mesh.h"

namespace engine {

// Nothing of these runs in the fixed step, update or late update.
[[maybe_unused]] const bool kQuietBoxCollider = Runtime::DeclareQuiet(typeid(BoxCollider));
[[maybe_unused]] const bool kQuietSphereCollider = Runtime::DeclareQuiet(typeid(SphereCollider));
[[maybe_unused]] const bool kQuietCapsuleCollider = Runtime::DeclareQuiet(typeid(CapsuleCollider));
[[maybe_unused]] const bool kQuietMeshCollider = Runtime::DeclareQuiet(typeid(MeshCollider));

namespace {
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The world box around a local box.
Bounds TransformBox(const Matrix4x4& m, Vector3 center, Vector3 extents) {
    Bounds b;
    b.center = m.MultiplyPoint3x4(center);
    // Each world extent adds up the absolute share of all three local axes, so opposite signs
    // cannot cancel. A box with extents of 1 turned 45 degrees about z reaches 0.71 + 0.71, about
    // 1.41, along x.
    for (int row = 0; row < 3; ++row)
        b.extents[row] = std::fabs(m.at(row, 0)) * extents.x + std::fabs(m.at(row, 1)) * extents.y +
                         std::fabs(m.at(row, 2)) * extents.z;
    return b;
}

float MaxComponent(Vector3 v) {
    return std::max(v.x, std::max(v.y, v.z));
}
}  // namespace

// The world and proxy pointers keep their null defaults, so a copy is unregistered until its own
// OnEnable.
Collider::Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
    if (world_) world_->Remove(this);
}

void Collider::OnEnable() {
    Physics::Init();
    world_ = &gameObject()->scene()->GetModule<PhysicsWorld>();
    world_->Add(this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(this);
    // Cleared so that the destructor does not remove the collider a second time.
    world_ = nullptr;
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    ++shapeVersion_;
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!gameObject()) return nullptr;
    // The search starts at the collider's own object and skips disabled bodies, so one further up
    // can take over.
    for (Transform* t = transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void BoxCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}
void BoxCollider::SetSize(Vector3 size) {
    size_ = Abs(size);
    ShapeChanged();
}
Bounds BoxCollider::bounds() const {
    return TransformBox(transform()->localToWorldMatrix(), center_, size_ * 0.5f);
}

void SphereCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}
void SphereCollider::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    ShapeChanged();
}
Bounds SphereCollider::bounds() const {
    // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under scale (1, 2, -3)
    // gives 1.5.
    float r = radius_ * MaxComponent(Abs(transform()->lossyScale()));
    return {transform()->TransformPoint(center_), Vector3(r, r, r)};
}

void CapsuleCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}
void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
    height_ = std::fabs(height);
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}
Bounds CapsuleCollider::bounds() const {
    Vector3 s = Abs(transform()->lossyScale());
    // The radius follows the larger scale of the two axes across the capsule. half is the straight
    // part without the caps: height 2 and radius 0.5 at scale 1 give 1 - 0.5 = 0.5. It stops at
    // zero, where the capsule is a sphere.
    float r = radius_ * std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    float half = std::max(height_ * 0.5f * s[direction_] - r, 0.0f);
    Vector3 axis;
    axis[direction_] = 1.0f;
    Vector3 c = transform()->TransformPoint(center_);
    Vector3 d = Abs(transform()->rotation() * axis) * half;
    return {c, d + Vector3(r, r, r)};
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}
Bounds MeshCollider::bounds() const {
    if (!mesh_ || mesh_->vertices.empty()) return {transform()->position(), Vector3::zero()};
    Vector3 lo = mesh_->vertices[0], hi = lo;
    for (const Vector3& v : mesh_->vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    // This boxes the transformed local box, not the vertices themselves, so a rotated mesh can get
    // bounds larger than its tightest fit.
    return TransformBox(transform()->localToWorldMatrix(), (lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

}  // namespace engine
