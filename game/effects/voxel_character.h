#pragma once
// A character drawn as its voxel cloud, grouped into body parts by the bone
// that moves each voxel's vertex most. A hit removes the voxels around a
// point and reports each removed voxel, and each part that has lost its last
// voxel; the listeners decide what becomes of the removed voxels' objects.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/effects/voxel_mesh_generator.h"

class VoxelCharacter : public engine::Component {
  public:
    enum class VoxelBodyType : int32_t {
        none = 0,
        LeftHand = 1,
        RightHand = 2,
        LeftLeg = 3,
        RightLeg = 4,
        Head = 5,
        body = 6
    };

    struct VoxelBodyPart {
        VoxelBodyType bodyType = VoxelBodyType::none;
        bool isDestroyed = false;
        int32_t voxelsCount = 0;
        std::vector<engine::Transform*> bones;
        // Ids (indices into the generator's voxels) of the part's voxels.
        std::vector<int32_t> voxelsIds;
    };

    engine::Event<VoxelBodyType> onVoxelBodyPartDestroyed;
    // Raised while the voxel still holds its object.
    engine::Event<VoxelMeshGenerator::Voxel&, engine::Vector3> onVoxelDestroyed;
    VoxelMeshGenerator* voxelMeshGenerator = nullptr;
    std::vector<VoxelBodyPart> voxelBodyParts;

    void Awake() override;

    // Removes every voxel strictly closer than hitRadius to the point.
    void HitVoxels(engine::Vector3 hitWorldPoint, float hitRadius);
    // Fills each part's ids from the bone weights of the generator's mesh.
    void AssignVoxelsToBodyParts();

    static std::string BodyTypeName(VoxelBodyType type);
};
