#pragma once
// Start screens for the blurred overlays and the voxel character: the pause
// and settings screens over a run in progress, the revive offer after a
// fall, and the voxel test scene.

namespace EffectScreens {

// Each returns false while the game is not ready for it yet.
bool OpenPauseOverARun();
bool OpenSettingsOverARun();
// The runner falls during a run; the revive offer follows as after any fall.
bool OpenReviveAfterAFall();
bool OpenVoxelTest();

}  // namespace EffectScreens
