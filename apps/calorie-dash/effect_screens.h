#pragma once
// Start screens for the blurred overlays and the voxel character: the pause
// and settings screens over a run in progress, and the voxel test scene.

namespace EffectScreens {

// Each returns false while the game is not ready for it yet.
bool OpenPauseOverARun();
bool OpenSettingsOverARun();
bool OpenVoxelTest();

}  // namespace EffectScreens
