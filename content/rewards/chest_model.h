#pragma once
// A treasure chest for the chest room's stage: a wooden box with golden
// bands and lock, and a lid on a hinge at its back edge, with a warm glow
// inside that shows when the lid opens.

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Content::Rewards {

struct ChestModel {
    engine::Transform* pivot = nullptr;  // spins and scales
    engine::Transform* lid = nullptr;    // turns about its local X to open
};

// Under `parent`, about `size` units wide.
ChestModel BuildChestModel(engine::GameObject& parent, float size);

}  // namespace Content::Rewards
