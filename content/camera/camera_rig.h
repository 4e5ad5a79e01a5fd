#pragma once
// The camera rig: the manager, the world camera on its follower with the
// light above and behind it, the user-interface camera, and the look of the
// sky, the ambient light and the fog.

namespace engine {
class GameObject;
}

namespace Content {
inline constexpr const char* kCameraRigTemplate = "Camera Rig";

// Fills `root` with the rig; the "Camera Rig" template builds the same.
void BuildCameraRig(engine::GameObject& root);
// Registers the rig's templates.
void RegisterCameraTemplates();
}  // namespace Content
