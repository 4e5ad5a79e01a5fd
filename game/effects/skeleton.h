#pragma once
// Pose copies between an animated skeleton and its ragdoll copy.

#include <vector>

#include "engine/core/object.h"

namespace Skeleton {
// The bone and all its descendants, inactive ones included, depth first.
std::vector<engine::Transform*> DepthFirst(engine::Transform* bone);
// Bone i of `to` takes the world pose of bone i of `from`; a shorter `to`
// leaves the extra bones of `from` out.
void CopyPoseByIndex(const std::vector<engine::Transform*>& from,
                     const std::vector<engine::Transform*>& to);
// Every bone of `to` takes the world pose of the bone of `from` with its name.
void CopyPoseByName(const std::vector<engine::Transform*>& from,
                    const std::vector<engine::Transform*>& to);
}  // namespace Skeleton
