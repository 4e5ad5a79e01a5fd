/*
 * Gives a skeleton rigid bodies, colliders and joints, either on the bones themselves or on a
 * fresh copy of them. BuildRagdollCopy recreates the bones in their current pose and hands the new
 * hip to AddRagdollBodies, which does the physics work for both cases. Bones are matched to the
 * settings by name, which is why the copies keep the original names. Both functions rely on the
 * depth-first order, in which a parent comes before its children.
 */
#include "game/effects/ragdoll_builder.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "game/effects/skeleton.h"

using engine::Transform;
using engine::Vector3;

namespace {
// The largest axis of a local offset, for the capsule's direction.
int MainAxis(Vector3 v) {
    // The sign is dropped, as a capsule is symmetric: (0.1, -0.4, 0.2) gives the y axis. On a tie
    // x wins over y and y over z, so a zero offset gives x.
    const float x = std::fabs(v.x), y = std::fabs(v.y), z = std::fabs(v.z);
    if (x >= y && x >= z) return engine::CapsuleCollider::XAxis;
    return y >= z ? engine::CapsuleCollider::YAxis : engine::CapsuleCollider::ZAxis;
}

void AddShape(engine::GameObject& bone, const Transform& original,
              const RagdollBuildSettings& settings) {
    // The first shape with the bone's name wins and ends the search; later ones of that name are
    // ignored.
    for (const RagdollBoneShape& shape : settings.shapes) {
        if (shape.bone != original.name()) continue;
        if (shape.height <= 2.0f * shape.radius) {
            auto* sphere = bone.AddComponent<engine::SphereCollider>();
            sphere->SetRadius(shape.radius);
            sphere->SetCenter(shape.center);
            return;
        }
        auto* capsule = bone.AddComponent<engine::CapsuleCollider>();
        capsule->SetDirection(shape.direction);
        capsule->SetRadius(shape.radius);
        capsule->SetHeight(shape.height);
        capsule->SetCenter(shape.center);
        return;
    }
    const float radius = settings.boneRadius;
    if (original.childCount() == 0) {
        bone.AddComponent<engine::SphereCollider>()->SetRadius(radius);
        return;
    }
    // Reaches to the first child: the bone's own length.
    const Vector3 toChild = original.GetChild(0)->localPosition();
    auto* capsule = bone.AddComponent<engine::CapsuleCollider>();
    capsule->SetDirection(MainAxis(toChild));
    capsule->SetRadius(radius);
    // The height includes the round caps, so the capsule reaches one radius past both joints. A
    // child at (0, 0.4, 0) with radius 0.12 gives a height of 0.64, centred at (0, 0.2, 0).
    capsule->SetHeight(toChild.magnitude() + 2.0f * radius);
    capsule->SetCenter(toChild * 0.5f);
}

// A shape without a positive share falls through to 1, so it may set a collider without affecting
// the mass.
float Share(const Transform& bone, const RagdollBuildSettings& settings) {
    for (const RagdollBoneShape& shape : settings.shapes)
        if (shape.bone == bone.name() && shape.massShare > 0.0f) return shape.massShare;
    return 1.0f;
}

bool IsPassive(const Transform& bone, const RagdollBuildSettings& settings) {
    for (const std::string& name : settings.passive)
        if (name == bone.name()) return true;
    return false;
}

void AddJoint(engine::GameObject& bone, engine::Rigidbody* parentBody,
              const RagdollBuildSettings& settings) {
    auto* joint = bone.AddComponent<engine::CharacterJoint>();
    joint->SetConnectedBody(parentBody);
    joint->SetLowTwistLimit({-settings.twistLimit});
    joint->SetHighTwistLimit({settings.twistLimit});
    joint->SetSwing1Limit({settings.swingLimit});
    joint->SetSwing2Limit({settings.swingLimit});
}
}  // namespace

RagdollCopy AddRagdollBodies(Transform* hip, const RagdollBuildSettings& settings) {
    RagdollCopy rig;
    if (!hip) return rig;
    rig.root = hip->parent();
    rig.bones = Skeleton::DepthFirst(hip);
    // The hip always has a body: it is the one the ragdolls push and follow.
    float shares = 0.0f;
    // Passive bones are left out so that the bodies really add up to the total. Shares of 1, 1 and
    // 3 with a total of 10 give 2 per share, hence masses of 2, 2 and 6. The hip's share keeps the
    // divisor above zero.
    for (size_t i = 0; i < rig.bones.size(); ++i)
        if (i == 0 || !IsPassive(*rig.bones[i], settings)) shares += Share(*rig.bones[i], settings);
    const float massPerShare = settings.totalMass / shares;
    // The body each bone moves with: its own, or the one of the bone above.
    std::vector<engine::Rigidbody*> carriers;
    for (Transform* bone : rig.bones) {
        engine::Rigidbody* parentBody = nullptr;
        // The carriers list runs parallel to the bones handled so far, and the parent is already
        // among them. The hip finds none, so it gets a body even when listed as passive, and no
        // joint.
        for (size_t i = 0; i < carriers.size(); ++i)
            if (rig.bones[i] == bone->parent()) parentBody = carriers[i];
        if (parentBody && IsPassive(*bone, settings)) {
            // Passing on the parent's body lets children of a passive bone join to it, also
            // through several passive bones in a row.
            carriers.push_back(parentBody);
            continue;
        }
        engine::GameObject& go = *bone->gameObject();
        AddShape(go, *bone, settings);
        auto* body = go.AddComponent<engine::Rigidbody>();
        body->SetMass(massPerShare * Share(*bone, settings));
        if (parentBody) AddJoint(go, parentBody, settings);
        carriers.push_back(body);
        rig.bodies.push_back(body);
    }
    rig.hip = rig.bodies.front();
    return rig;
}

RagdollCopy BuildRagdollCopy(Transform* originalHip, Transform* parent, const char* name,
                             const RagdollBuildSettings& settings) {
    if (!originalHip) return {};
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    root->SetLayer(settings.layer);
    root->SetActive(false);  // bodies come to life only when the ragdoll is switched on

    const std::vector<Transform*> originals = Skeleton::DepthFirst(originalHip);
    std::vector<Transform*> copies;
    for (Transform* original : originals) {
        // Only the hip's copy keeps the new root as its parent, as the hip's own parent is not
        // among the originals.
        Transform* copyParent = &root->transform();
        for (size_t i = 0; i < copies.size(); ++i)
            if (originals[i] == original->parent()) copyParent = copies[i];
        engine::GameObject* bone = engine::GameObject::Create(original->name(), copyParent);
        bone->SetLayer(settings.layer);
        // World pose, set after the parent's copy has been placed; a parent moved later would drag
        // this bone away.
        bone->transform().SetPositionAndRotation(original->position(), original->rotation());
        copies.push_back(&bone->transform());
    }
    return AddRagdollBodies(copies.front(), settings);
}
