/*
 * Turns a figure's rest data into scene objects and ragdoll settings. BuildSkeleton comes first,
 * since AddSkinned binds its meshes to the bones that it returns; RagdollShapes needs only the
 * look and repeats its proportions, so the bodies fit the stretched meshes.
 */
#include "content/figures/figure_rig.h"

#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/render/material.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace Content::Figure {

// The list keeps the order of the Bone enum, which the skin weights index. A parent must come
// before its children, because it is looked up among the bones already made.
std::vector<Transform*> BuildSkeleton(GameObject& model, const Model& figure) {
    std::vector<Transform*> bones;
    const auto& rest = figure.bones();
    for (const BoneInfo& info : rest) {
        Transform* parent = info.parent < 0 ? &model.transform() : bones[info.parent];
        Vector3 parentRest = info.parent < 0 ? Vector3::zero() : rest[info.parent].position;
        GameObject* bone = GameObject::Create(info.name, parent);
        bone->SetLayer(model.layer());
        // Rest positions are in model space, so the parent's is taken off: the chest at 1.5 sits
        // 0.3 above the spine at 1.2.
        bone->transform().SetLocalPosition(info.position - parentRest);
        bones.push_back(&bone->transform());
    }
    return bones;
}

// Needs the full bone list, since the hips are read from it as the root. Each call makes its own
// material.
engine::SkinnedMeshRenderer* AddSkinned(GameObject& parent, const char* name,
                                        const SkinnedPart& part,
                                        const std::vector<Transform*>& bones) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->SetLayer(parent.layer());
    auto* renderer = go->AddComponent<engine::SkinnedMeshRenderer>();
    renderer->SetSharedMesh(part.mesh, part.skin);
    renderer->SetBones(bones);
    renderer->SetRootBone(bones[Hips]);
    auto material = std::make_shared<engine::Material>("lit");
    material->name = name;
    renderer->SetMaterial(material);
    return renderer;
}

RagdollBuildSettings RagdollShapes(const Look& look, float massPerBody, int layer) {
    const Vector3 k = look.size;
    const float wide = k.x * look.shoulders;
    const float limb = k.x * look.limbs;
    RagdollBuildSettings s;
    s.layer = layer;
    s.passive = {"Spine"};
    // The last numbers of the shapes also add up to 7, so a share of 1 matches one massPerBody.
    s.totalMass = massPerBody * 7.0f;  // every bone but the spine
    // The hips carry the most, so a push on them takes the whole body along.
    s.shapes = {
        {"Hips", Vector3(0, 0.1f * k.y, 0), 0.3f * k.x, 0.7f * k.y, 1, 2.2f},
        {"Chest", Vector3(0, 0.02f * k.y, 0), 0.22f * k.x, 0.66f * wide, 0, 1.2f},
        {"Head", Vector3(0, 0.08f * k.y * look.head, 0), 0.3f * k.x * look.head, 0.0f, 1, 0.8f},
        {"ArmL", Vector3(-0.07f * wide, -0.3f * k.y, 0), 0.09f * limb, 0.66f * k.y, 1, 0.4f},
        {"ArmR", Vector3(0.07f * wide, -0.3f * k.y, 0), 0.09f * limb, 0.66f * k.y, 1, 0.4f},
        {"LegL", Vector3(0, -0.42f * k.y, 0), 0.12f * limb, 0.9f * k.y, 1, 1.0f},
        {"LegR", Vector3(0, -0.42f * k.y, 0), 0.12f * limb, 0.9f * k.y, 1, 1.0f},
    };
    return s;
}

}  // namespace Content::Figure
