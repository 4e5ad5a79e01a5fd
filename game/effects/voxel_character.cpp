/*
 * Sorts the generator's voxels into body parts by bone weight and removes them when they are hit.
 * AssignVoxelsToBodyParts fills the id lists from the generator's vertex list, Awake sets the
 * counts from those lists, and HitVoxels counts down as it raises the events. The ids are indices
 * into the generator's voxel list, so generation must come before assignment, and a change in that
 * list's order makes them stale.
 */
#include "game/effects/voxel_character.h"

#include <algorithm>
#include <unordered_map>

#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/log.h"

using engine::Vector3;

namespace {
// The bone of the largest of the four weights; a tie keeps the earlier one.
int DominantBone(const engine::BoneWeight& w) {
    // Weights 0.2, 0.4, 0.4, 0 choose slot 1: slot 2 is equal but not greater, so it does not
    // replace it.
    int best = 0;
    for (int k = 1; k < 4; ++k)
        if (w.weight[k] > w.weight[best]) best = k;
    return w.boneIndex[best];
}

// Takes one occurrence of every id listed more than once off the list.
void DropOneOfEachRepeat(std::vector<int32_t>& ids) {
    // An id is noted when its count reaches 2, so once however often it occurs. The list 4, 7, 4
    // notes 4 and loses its first occurrence, leaving 7, 4.
    std::unordered_map<int32_t, int> counts;
    std::vector<int32_t> repeated;
    for (int32_t id : ids)
        if (++counts[id] == 2) repeated.push_back(id);
    for (int32_t id : repeated)
        ids.erase(std::find(ids.begin(), ids.end(), id));
}
}  // namespace

std::string VoxelCharacter::BodyTypeName(VoxelBodyType type) {
    switch (type) {
        case VoxelBodyType::none:
            return "none";
        case VoxelBodyType::LeftHand:
            return "LeftHand";
        case VoxelBodyType::RightHand:
            return "RightHand";
        case VoxelBodyType::LeftLeg:
            return "LeftLeg";
        case VoxelBodyType::RightLeg:
            return "RightLeg";
        case VoxelBodyType::Head:
            return "Head";
        case VoxelBodyType::body:
            return "body";
    }
    // Reached only by a number outside the enum, such as one cast from an integer.
    return "none";
}

void VoxelCharacter::Awake() {
    // The count is derived from the ids, so a value set by hand beforehand is overwritten.
    for (VoxelBodyPart& part : voxelBodyParts)
        part.voxelsCount = static_cast<int32_t>(part.voxelsIds.size());
    if (!voxelMeshGenerator) voxelMeshGenerator = GetComponent<VoxelMeshGenerator>();
}

void VoxelCharacter::HitVoxels(Vector3 hitWorldPoint, float hitRadius) {
    if (!voxelMeshGenerator) return;
    auto& voxels = voxelMeshGenerator->voxels;
    for (VoxelBodyPart& part : voxelBodyParts) {
        for (int32_t id : part.voxelsIds) {
            if (id < 0 || static_cast<size_t>(id) >= voxels.size()) continue;
            VoxelMeshGenerator::Voxel& v = voxels[id];
            if (!v.voxelObject) continue;
            if (Vector3::Distance(v.voxelObject->transform().position(), hitWorldPoint) >=
                hitRadius)
                continue;
            // The listeners must run before the pointer is cleared, as VoxelDebris::Launch does
            // nothing for a voxel without an object. Afterwards this list no longer refers to the
            // object, and its fate lies with the listeners.
            onVoxelDestroyed(v, hitWorldPoint);
            v.voxelObject = nullptr;
            v.disabled = true;
            --part.voxelsCount;
        }
        // The flag lets a part be reported once; later hits find it set.
        if (part.voxelsCount == 0 && !part.isDestroyed) {
            part.isDestroyed = true;
            onVoxelBodyPartDestroyed(part.bodyType);
        }
    }
}

void VoxelCharacter::AssignVoxelsToBodyParts() {
    voxelMeshGenerator = GetComponent<VoxelMeshGenerator>();
    if (!voxelMeshGenerator || !voxelMeshGenerator->inputSkinnedMesh) return;
    engine::SkinnedMeshRenderer* renderer = voxelMeshGenerator->inputSkinnedMesh;
    static const std::vector<engine::BoneWeight> kNoWeights;
    const auto& weights = renderer->skin() ? renderer->skin()->boneWeights : kNoWeights;
    const auto& rendererBones = renderer->bones();
    const auto& vertsIndex = voxelMeshGenerator->vertsIndex;
    for (VoxelBodyPart& part : voxelBodyParts) {
        if (part.bones.empty()) {
            engine::Log::Warning("Нету назначенных костей в части тела типа " +
                                 BodyTypeName(part.bodyType));
            continue;
        }
        part.voxelsIds.clear();
        // The index j serves as the voxel id because vertex generation adds one vertsIndex entry
        // with each voxel.
        for (int32_t j = 0; j < static_cast<int32_t>(vertsIndex.size()); ++j) {
            int vertex = vertsIndex[j];
            if (vertex < 0 || static_cast<size_t>(vertex) >= weights.size()) continue;
            int bone = DominantBone(weights[vertex]);
            if (bone < 0 || static_cast<size_t>(bone) >= rendererBones.size() ||
                !rendererBones[bone])
                continue;
            const std::string& name = rendererBones[bone]->name();
            // Bones are compared by name, not by pointer, so a part may list the bones of another
            // skeleton that uses the same names.
            for (engine::Transform* partBone : part.bones)
                if (partBone && partBone->name() == name) part.voxelsIds.push_back(j);
        }
    }
    for (VoxelBodyPart& part : voxelBodyParts) {
        DropOneOfEachRepeat(part.voxelsIds);
        part.voxelsCount = static_cast<int32_t>(part.voxelsIds.size());
    }
}
