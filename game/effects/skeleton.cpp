/*
 * Flattens a bone tree into a list and lays the world poses of one such list onto another, pairing
 * bones by their place in the list or by name.
 */
#include "game/effects/skeleton.h"

namespace Skeleton {

namespace {
void Collect(engine::Transform* bone, std::vector<engine::Transform*>& out) {
    out.push_back(bone);
    for (engine::Transform* child : bone->children())
        Collect(child, out);
}
}  // namespace

std::vector<engine::Transform*> DepthFirst(engine::Transform* bone) {
    std::vector<engine::Transform*> out;
    if (bone) Collect(bone, out);
    return out;
}

void CopyPoseByIndex(const std::vector<engine::Transform*>& from,
                     const std::vector<engine::Transform*>& to) {
    // World poses are set in list order, so parents must come before their children, as DepthFirst
    // lists them; a parent set later would drag its child off the pose just given.
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
        to[i]->SetPositionAndRotation(from[i]->position(), from[i]->rotation());
}

void CopyPoseByName(const std::vector<engine::Transform*>& from,
                    const std::vector<engine::Transform*>& to) {
    for (engine::Transform* source : from)
        for (engine::Transform* bone : to)
            if (bone->name() == source->name())
                bone->SetPositionAndRotation(source->position(), source->rotation());
}

}  // namespace Skeleton
