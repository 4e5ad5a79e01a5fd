// Bullet shapes for the engine's colliders, sized by the collider's world scale.

#include <algorithm>
#include <cmath>

#include "engine/core/layers.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/render/mesh.h"

namespace engine::detail {

namespace {
// Turns a collider into a Bullet shape with a local centre and a volume, and maps Bullet objects
// back to collider proxies. BuildShape clears the output, then picks a builder by the collider's
// dynamic type; false means there is no shape to use. The result sits in out.owned, except for a
// triangle mesh, where out.mesh holds the shared shape and out.owned is at most a scaling wrapper
// around it.
constexpr float kMinExtent = 1e-4f;
constexpr float kPi = Mathf::PI;

Vector3 AbsScale(const Collider& c) {
    Vector3 s = c.transform()->lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Bullet keeps a collision margin inside boxes; small boxes need a smaller one.
void FitMargin(btConvexInternalShape& shape, float smallestHalfExtent) {
    // A half extent of 0.1 gives a margin of 0.025; from 0.16 upwards the cap of 0.04 applies.
    shape.setMargin(std::min(0.04f, smallestHalfExtent * 0.25f));
}

bool BuildBox(const BoxCollider& c, ShapeData& out) {
    Vector3 half = Vector3::Scale(c.size(), AbsScale(c)) * 0.5f;
    half = Vector3::Max(half, Vector3(kMinExtent, kMinExtent, kMinExtent));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    FitMargin(*box, std::min(half.x, std::min(half.y, half.z)));
    out.owned = std::move(box);
    out.center = c.center();
    out.volume = 8.0f * half.x * half.y * half.z;
    return true;
}

bool BuildSphere(const SphereCollider& c, ShapeData& out) {
    Vector3 s = AbsScale(c);
    // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under scale (1, 3, 2)
    // becomes 1.5.
    float r = std::max(c.radius() * std::max(s.x, std::max(s.y, s.z)), kMinExtent);
    out.owned = std::make_unique<btSphereShape>(r);
    out.center = c.center();
    out.volume = 4.0f / 3.0f * kPi * r * r * r;
    return true;
}

bool BuildCapsule(const CapsuleCollider& c, ShapeData& out) {
    Vector3 s = AbsScale(c);
    int axis = c.direction();
    float r = c.radius() * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    r = std::max(r, kMinExtent);
    // Bullet's capsule height leaves out the round caps: height 2 with radius 0.5 passes 1. A
    // height below the diameter clamps to 0, which leaves a sphere.
    float cylinder = std::max(c.height() * s[axis] - 2.0f * r, 0.0f);
    if (axis == CapsuleCollider::XAxis)
        out.owned = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == CapsuleCollider::ZAxis)
        out.owned = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    else
        out.owned = std::make_unique<btCapsuleShape>(r, cylinder);
    out.center = c.center();
    out.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
    return true;
}

bool BuildMesh(const MeshCollider& c, bool onBody, ShapeData& out) {
    const Mesh* mesh = c.sharedMesh().get();
    if (!mesh || mesh->vertices.empty()) return false;
    // Keeps its sign so a mirrored mesh stays mirrored; only the size below uses absolute values.
    Vector3 scale = c.transform()->lossyScale();
    Vector3 lo = mesh->vertices[0], hi = lo;
    for (const Vector3& v : mesh->vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    Vector3 size = Vector3::Scale(hi - lo, AbsScale(c));
    out.center = Vector3::zero();
    // This is the volume of the scaled bounding box, not of the mesh itself; the floor keeps a
    // flat mesh from getting zero.
    out.volume =
        std::max(size.x, kMinExtent) * std::max(size.y, kMinExtent) * std::max(size.z, kMinExtent);
    if (onBody) {
        // Bodies need a solid: the mesh's convex hull.
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false skips a bounds update per point, so the single recalcLocalAabb afterwards
        // is required.
        for (const Vector3& v : mesh->vertices)
            hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
        hull->recalcLocalAabb();
        out.owned = std::move(hull);
        return true;
    }
    out.mesh = SharedTriangleMesh(*mesh);
    if (!out.mesh) return false;
    // The shared triangles stay unscaled so colliders of different scales can use them. The
    // wrapper holds a raw pointer into out.mesh, which must outlive it.
    if (scale != Vector3::one())
        out.owned =
            std::make_unique<btScaledBvhTriangleMeshShape>(out.mesh->shape.get(), ToBt(scale));
    return true;
}
}  // namespace

bool BuildShape(Collider& c, bool onBody, ShapeData& out) {
    // The wrapper goes before the mesh it points into.
    out.owned.reset();
    out.mesh.reset();
    out.center = Vector3::zero();
    out.volume = 0.0f;
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) return BuildBox(*box, out);
    if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) return BuildSphere(*sphere, out);
    if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) return BuildCapsule(*capsule, out);
    if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) return BuildMesh(*mesh, onBody, out);
    return false;
}

ColliderProxy* ResolveCollider(const btCollisionObject* object, int index) {
    auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (!tag) return nullptr;
    if (tag->kind != ObjectKind::Body) return tag->collider;
    const auto& solids = tag->body->solids;
    if (solids.empty()) return nullptr;
    // An index of -1 or one past the end falls back to the first solid.
    if (index >= 0 && index < static_cast<int>(solids.size())) return solids[index];
    return solids[0];
}

bool PassesFilter(const ColliderProxy& cp, uint32_t mask, bool hitTriggers) {
    return (mask & Layers::Bit(cp.layer)) && (hitTriggers || !cp.trigger);
}

}  // namespace engine::detail
