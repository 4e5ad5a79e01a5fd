/*
 * Makes a skinned mesh, such as a piece of clothing, follow another character's skeleton by
 * replacing its bones with the target's bones of the same name. The target renderer is only read.
 */
#include "game/effects/equipmentizer.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/log.h"

void Equipmentizer::Start() {
    if (autoEquip) Equip(autoTarget);
}

void Equipmentizer::Equip(engine::SkinnedMeshRenderer* TargetMeshRenderer) {
    auto* own = GetComponent<engine::SkinnedMeshRenderer>();
    if (!own || !TargetMeshRenderer) return;
    std::unordered_map<std::string, engine::Transform*> byName;
    for (engine::Transform* bone : TargetMeshRenderer->bones())
        if (bone) byName[bone->name()] = bone;  // a later namesake wins
    std::vector<engine::Transform*> bound;
    bound.reserve(own->bones().size());
    // Skin weights refer to bones by index, so order and count must be kept. If the target lacks
    // the second of three bones, that slot becomes null and the third stays third.
    for (engine::Transform* bone : own->bones()) {
        std::string name = bone ? bone->name() : std::string();
        auto it = byName.find(name);
        if (it != byName.end()) {
            bound.push_back(it->second);
        } else {
            engine::Log::Info("Unable to map bone \"" + name + "\" to target skeleton.");
            bound.push_back(nullptr);
        }
    }
    own->SetBones(std::move(bound));
}
