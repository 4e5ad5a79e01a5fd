#pragma once
// Puts a figure together in a scene: its skeleton in the rest pose, skinned
// renderers drawing its meshes, and the shapes of the physics copy that
// takes over when the figure is knocked down.

#include <vector>

#include "content/figures/figure_model.h"
#include "engine/core/object.h"
#include "game/effects/ragdoll_builder.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace Content::Figure {

// The skeleton at rest under `model`, one transform a bone in Bone order
// (which is also its depth-first order).
std::vector<engine::Transform*> BuildSkeleton(engine::GameObject& model, const Model& figure);

// A child of `parent` drawing `part` skinned to `bones`, with a lit material
// of its own named `name`.
engine::SkinnedMeshRenderer* AddSkinned(engine::GameObject& parent, const char* name,
                                        const SkinnedPart& part,
                                        const std::vector<engine::Transform*>& bones);

// Bodies sized to the look's parts: a torso on the hips and one on the chest
// (the spine rides on the hips), a ball for the head, capsules for the limbs.
// The bodies weigh `massPerBody` on average, the hips most.
RagdollBuildSettings RagdollShapes(const Look& look, float massPerBody, int layer = 0);

}  // namespace Content::Figure
