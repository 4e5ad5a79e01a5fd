#pragma once
// The runner's death ragdoll: a physics copy of its skeleton (hips, chest,
// head, arms and legs jointed together; the spine rides on the hips) that
// draws the runner's head and body as one mesh. It waits inactive under the
// model and takes over, in the same pose and fatness, when the runner dies.

#include <vector>

namespace engine {
class GameObject;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine
namespace HC::Core {
class Ragdoll;
}
class Unit;

namespace Content {

// `model` is the runner's visual root holding `bones` (in the figure's bone
// order); `body` carries the fatness blend shapes. The Ragdoll goes on the
// unit's object and becomes its `ragdoll`.
HC::Core::Ragdoll* AddRunnerRagdoll(Unit& unit, engine::GameObject& model,
                                    const std::vector<engine::Transform*>& bones,
                                    engine::SkinnedMeshRenderer* body);

}  // namespace Content
