#pragma once
// Builds the physics copy of a skeleton that the ragdolls switch to: the
// same bones under the same names, each with a rigid body, a capsule along
// the bone (a sphere at the tips) and a joint to its parent bone. The copy
// starts inactive, as the ragdolls expect it.

#include <vector>

#include "engine/core/object.h"

namespace engine {
class Rigidbody;
}

struct RagdollCopy {
    engine::Transform* root = nullptr;
    // The body on the copy of the hip.
    engine::Rigidbody* hip = nullptr;
    // In the depth-first order of the animated skeleton.
    std::vector<engine::Transform*> bones;
    std::vector<engine::Rigidbody*> bodies;
};

struct RagdollBuildSettings {
    int layer = 0;
    float boneRadius = 0.12f;
    // Shared evenly by the bones.
    float totalMass = 10.0f;
    // Swing and twist allowed at every joint, degrees.
    float swingLimit = 45.0f;
    float twistLimit = 30.0f;
};

// The copy of `originalHip` and everything under it, in its current pose,
// under a new inactive object named `name` below `parent`.
RagdollCopy BuildRagdollCopy(engine::Transform* originalHip, engine::Transform* parent,
                             const char* name, const RagdollBuildSettings& settings = {});
