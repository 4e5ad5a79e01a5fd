#pragma once
// Puts a piece of skinned equipment (clothes, a helmet) on another skeleton:
// the equipment's renderer is re-bound to the target's bones by name.

#include "engine/core/object.h"

namespace engine {
class SkinnedMeshRenderer;
}

class Equipmentizer : public engine::Component {
  public:
    bool autoEquip = false;
    engine::SkinnedMeshRenderer* autoTarget = nullptr;

    void Start() override;
    // Bones the target lacks are logged and left empty.
    void Equip(engine::SkinnedMeshRenderer* TargetMeshRenderer);
};
