#pragma once
// Builds the physics copy of a skeleton that the ragdolls switch to: the
// same bones under the same names, each with a rigid body, a capsule along
// the bone (a sphere at the tips, or the shape the settings give it) and a
// joint to its parent bone. The copy starts inactive, as the ragdolls
// expect it.

#include <string>
#include <vector>

#include "engine/core/math.h"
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
    // The bones' bodies in the same order; passive bones have none.
    std::vector<engine::Rigidbody*> bodies;
};

// The collider of one bone in place of the one reaching to its first child,
// in the bone's own space: a sphere when `height` is at most twice `radius`.
struct RagdollBoneShape {
    std::string bone;
    engine::Vector3 center;
    float radius = 0.1f;
    float height = 0.0f;
    // Capsule direction: 0 x, 1 y, 2 z.
    int direction = 1;
    // The body's share of the total mass against the others' (0: an even share).
    float massShare = 0.0f;
};

struct RagdollBuildSettings {
    int layer = 0;
    float boneRadius = 0.12f;
    // Shared by the bodies: evenly, or by the shapes' mass shares.
    float totalMass = 10.0f;
    // Swing and twist allowed at every joint, degrees.
    float swingLimit = 45.0f;
    float twistLimit = 30.0f;
    std::vector<RagdollBoneShape> shapes;
    // Bones that get no body of their own and ride on their parent's; their
    // children are joined to the nearest bone above that has one.
    std::vector<std::string> passive;
};

// Bodies, colliders and joints on the skeleton under `hip` itself, as the
// copy below gets them: for a figure whose animated bones are its ragdoll.
// The result's root is the hip's parent.
RagdollCopy AddRagdollBodies(engine::Transform* hip, const RagdollBuildSettings& settings);

// The copy of `originalHip` and everything under it, in its current pose,
// under a new inactive object named `name` below `parent`.
RagdollCopy BuildRagdollCopy(engine::Transform* originalHip, engine::Transform* parent,
                             const char* name, const RagdollBuildSettings& settings = {});
