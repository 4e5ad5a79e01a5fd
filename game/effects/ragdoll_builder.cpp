#include "game/effects/ragdoll_builder.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "game/effects/skeleton.h"

using engine::Transform;
using engine::Vector3;

namespace {
// The largest axis of a local offset, for the capsule's direction.
int MainAxis(Vector3 v) {
    const float x = std::fabs(v.x), y = std::fabs(v.y), z = std::fabs(v.z);
    if (x >= y && x >= z) return engine::CapsuleCollider::XAxis;
    return y >= z ? engine::CapsuleCollider::YAxis : engine::CapsuleCollider::ZAxis;
}

void AddShape(engine::GameObject& bone, const Transform& original, float radius) {
    if (original.childCount() == 0) {
        bone.AddComponent<engine::SphereCollider>()->SetRadius(radius);
        return;
    }
    // Reaches to the first child: the bone's own length.
    const Vector3 toChild = original.GetChild(0)->localPosition();
    auto* capsule = bone.AddComponent<engine::CapsuleCollider>();
    capsule->SetDirection(MainAxis(toChild));
    capsule->SetRadius(radius);
    capsule->SetHeight(toChild.magnitude() + 2.0f * radius);
    capsule->SetCenter(toChild * 0.5f);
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

RagdollCopy BuildRagdollCopy(Transform* originalHip, Transform* parent, const char* name,
                             const RagdollBuildSettings& settings) {
    RagdollCopy copy;
    if (!originalHip) return copy;
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    root->SetLayer(settings.layer);
    root->SetActive(false);  // bodies come to life only when the ragdoll is switched on
    copy.root = &root->transform();

    const std::vector<Transform*> originals = Skeleton::DepthFirst(originalHip);
    const float mass = settings.totalMass / static_cast<float>(originals.size());
    for (Transform* original : originals) {
        Transform* copyParent = copy.root;
        engine::Rigidbody* parentBody = nullptr;
        for (size_t i = 0; i < copy.bones.size(); ++i)
            if (originals[i] == original->parent()) {
                copyParent = copy.bones[i];
                parentBody = copy.bodies[i];
            }
        engine::GameObject* bone = engine::GameObject::Create(original->name(), copyParent);
        bone->SetLayer(settings.layer);
        bone->transform().SetPositionAndRotation(original->position(), original->rotation());
        AddShape(*bone, *original, settings.boneRadius);
        auto* body = bone->AddComponent<engine::Rigidbody>();
        body->SetMass(mass);
        if (parentBody) AddJoint(*bone, parentBody, settings);
        copy.bones.push_back(&bone->transform());
        copy.bodies.push_back(body);
    }
    copy.hip = copy.bodies.front();
    return copy;
}
